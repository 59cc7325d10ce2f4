#pragma once
#include <string>

#include "engine/core/component.h"

namespace game {

// A developer tool: lists the names of its object's direct children in the log.
class GetName : public engine::Component {
public:
    // Which children to list when not listing all: those whose active-in-hierarchy state is this.
    bool isActive = true;
    bool isAll = false;

    // "ListName:" and each listed name followed by a comma (the last one too); returns the line.
    std::string GetNameChild();
};

}  // namespace game
