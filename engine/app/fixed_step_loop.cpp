#include "engine/app/fixed_step_loop.h"

#include <chrono>

#include "engine/time/frame_stats.h"
#include "engine/core/world.h"
#include "engine/ui/image_store.h"

namespace engine {

void FixedStepLoop::Step(World& world) {
    auto start = std::chrono::steady_clock::now();
    FrameStats& stats = world.Get<FrameStats>();
    stats.BeginFrame();
    // A repeatable run has every picture whole in the frame after it was asked for.
    if (world.Has<ImageStore>()) world.Get<ImageStore>().FinishArriving();
    world.Tick(kStep);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Nothing is drawn without a window: a frame is the world's own work only.
    stats.Record(ms, 0, false);
}

int64_t FixedStepLoop::Run(int64_t maxFrames, const std::function<bool()>& done) {
    int64_t frames = 0;
    while ((maxFrames <= 0 || frames < maxFrames) && !world_.quitRequested()) {
        if (done && done()) break;
        Step(world_);
        ++frames;
    }
    return frames;
}

int64_t FixedStepLoop::RunFor(double seconds, int64_t maxFrames) {
    double end = world_.clock().time() + seconds;
    int64_t frames = 0;
    while (world_.clock().time() < end - 1e-9 && frames < maxFrames && !world_.quitRequested()) {
        Step(world_);
        ++frames;
    }
    return frames;
}

}  // namespace engine
