#pragma once
// Frames of 1/60 s until a condition holds, for services whose work runs on real threads.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/world.h"

namespace game::test {

// False when `done` still fails after `wallSeconds` of real time.
inline bool TickUntil(engine::World& world, const std::function<bool()>& done, double wallSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world.Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

}  // namespace game::test
