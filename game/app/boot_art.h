#pragma once
#include <glm/glm.hpp>

#include "engine/core/object_id.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

// The look the loading and welcome screens share, built from the interface art.

// The game's title: two lines of rounded lettering over a row of coloured marbles, its top
// `fromTop` below the top of `parent`.
void MakeBootTitle(engine::World& world, engine::Transform& parent, float fromTop);
// A rounded bar with its fill at 0, its centre `fromBottom` above the bottom of `parent`;
// returns the fill image's object.
engine::ObjectId MakeBootBar(engine::World& world, engine::Transform& parent, float fromBottom);

}  // namespace game
