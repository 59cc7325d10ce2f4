#pragma once
#include "engine/core/object_id.h"

namespace engine {
class World;
}

namespace game {

// The loading bars of the loading and welcome screens: an image's fill amount.
void SetFill(engine::World& world, engine::ObjectId image, float amount);
// Tweens the fill from where it is to full over `seconds`, evenly, as a bar of time should.
void FillOver(engine::World& world, engine::ObjectId image, float seconds);

}  // namespace game
