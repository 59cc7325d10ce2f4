#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class World;

// Runs frames of a fixed length as fast as the CPU allows (headless runs, tests, scripts).
class FixedStepLoop {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit FixedStepLoop(World& world) : world_(world) {}

    // Runs until `maxFrames` frames ran (if > 0), the world asks to quit, or `done` holds.
    // Returns the number of frames run.
    int64_t Run(int64_t maxFrames, const std::function<bool()>& done = {});
    // Runs frames until `seconds` of game time passed (or at most maxFrames).
    int64_t RunFor(double seconds, int64_t maxFrames = 1000000);
    // One frame of kStep, timed into the world's FrameStats.
    static void Step(World& world);

private:
    World& world_;
};

}  // namespace engine
