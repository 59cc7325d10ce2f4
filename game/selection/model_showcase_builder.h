#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace game {

class swipe;

// A row of pictures that snaps to the nearest one and enlarges it (the welcome screen's
// finished models): a horizontal scroll view "Showcase" of `size` under `parent`, placed at
// its anchor, with one entry per picture path; a tap on a picture settles on it.
swipe& BuildModelShowcase(engine::World& world, engine::Transform& parent, const std::vector<std::string>& pictures,
                          glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);

}  // namespace game
