#pragma once
#include <optional>
#include <string_view>

#include "game/data/data_records.h"
#include "game/data/record_json.h"

namespace game {

// Rebuilds what it can from the text of a progress record that no longer parses (a flipped
// byte, a cut-off write): every model whose own object is intact is read, under the category
// whose key precedes it, in the order of the text. A model whose object is broken is listed
// in `damage`; one whose key itself was hit cannot be found and is simply absent. Nothing
// when no category can be found at all.
std::optional<DataCatergory> SalvageRecordText(std::string_view text, RecordDamage& damage);

}  // namespace game
