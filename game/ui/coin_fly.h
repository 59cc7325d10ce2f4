#pragma once
#include "engine/core/world.h"

namespace game {

// Coins that fly from a row around `from` to `to` and vanish there. They live under `parent`,
// which should outlast whatever popup started them; each is gone after at most kMaxSeconds.
struct CoinFly {
    static constexpr int kCount = 15;
    static constexpr float kMinSeconds = 0.4f;
    static constexpr float kMaxSeconds = 1.1f;
    static constexpr int kSpread = 240;  // half-width of the start row

    static void Start(engine::World& world, engine::Transform& parent, engine::Transform& from, engine::Transform& to);
};

}  // namespace game
