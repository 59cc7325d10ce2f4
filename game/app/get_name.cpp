/*
 * Joins the names of the chosen children, in child order, into one line: children A and B give
 * "ListName:A,B,", and none gives just "ListName:".
 */
#include "game/app/get_name.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace game {

std::string GetName::GetNameChild() {
    std::string text;
    for (engine::Transform* child : transform().children()) {
        const engine::GameObject& go = child->gameObject();
        if (isAll || go.activeInHierarchy() == isActive) text += go.name() + ",";
    }
    const std::string line = "ListName:" + text;
    engine::Log().info("{}", line);
    return line;
}

}  // namespace game
