#pragma once
#include <memory>
#include <vector>

#include "game/data/ordered_map.h"

namespace game {

// Colour number -> ids of a part's marbles of that colour that were uncoloured at set-up.
using ColourIdTable = OrderedMap<int, std::vector<int>>;

// The current part of a play session; not stored. It shares the part's own colour table, so
// the buckets and the part see the same lists.
struct DataPartChoose {
    int IndexPartChoose = 0;
    std::shared_ptr<const ColourIdTable> MarbleValues;

    DataPartChoose() = default;
    DataPartChoose(int index, std::shared_ptr<const ColourIdTable> marbleValues)
        : IndexPartChoose(index), MarbleValues(std::move(marbleValues)) {}
};

}  // namespace game
