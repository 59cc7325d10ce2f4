#include "engine/app/fixed_step_loop.h"

#include "engine/core/world.h"

namespace engine {

int64_t FixedStepLoop::Run(int64_t maxFrames, const std::function<bool()>& done) {
    int64_t frames = 0;
    while ((maxFrames <= 0 || frames < maxFrames) && !world_.quitRequested()) {
        if (done && done()) break;
        world_.Tick(kStep);
        ++frames;
    }
    return frames;
}

int64_t FixedStepLoop::RunFor(double seconds, int64_t maxFrames) {
    double end = world_.clock().time() + seconds;
    int64_t frames = 0;
    while (world_.clock().time() < end - 1e-9 && frames < maxFrames && !world_.quitRequested()) {
        world_.Tick(kStep);
        ++frames;
    }
    return frames;
}

}  // namespace engine
