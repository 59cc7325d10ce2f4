#include "engine/app/platform_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/fixed_step_loop.h"
#include "engine/time/frame_stats.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_frame_builder.h"
#include "engine/scene/camera.h"
#include "engine/ui/image_store.h"

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;

double MsBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

void PlatformLoop::SyncCameras() {
    int w = platform_.canvasWidth(), h = platform_.canvasHeight();
    for (Camera* cam : world_.FindObjectsOfType<Camera>(true)) cam->SetPixelSize(w, h);
    // Pointer positions are canvas pixels: Input scales its axes by the same size.
    Input& input = world_.Get<Input>();
    if (input.screenSize() != glm::vec2(float(w), float(h))) input.SetScreenSize(w, h);
}

bool PlatformLoop::Step(double frameSeconds, double waitSeconds) {
    auto waitStart = SteadyClock::now();
    int events = platform_.PollEvents(world_, waitSeconds);
    // The frame's own work starts after the wait for events: sleeping is not work.
    auto start = SteadyClock::now();
    FrameStats& stats = world_.Get<FrameStats>();
    stats.BeginFrame();
    lastWaited_ = waitSeconds > 0 ? MsBetween(waitStart, start) / 1000.0 : 0.0;
    world_.clock().PassIdle(lastWaited_);
    SyncCameras();
    world_.Tick(frameSeconds);
    // Scene loads during the tick may have made new cameras.
    SyncCameras();
    GatherRenderFrame(world_, frame_);
    auto gathered = SteadyClock::now();
    bool changed = platform_.TakeRedrawRequest() || !drewOnce_ || frame_.signature != lastSignature_ ||
                   platform_.renderer().NeedsAnotherFrame();
    if (events > 0 || changed) {
        quietTicks_ = 0;
    } else {
        ++quietTicks_;
    }
    if (!changed) {
        ++idleTicks_;
        stats.Record(MsBetween(start, gathered), 0, false);
        return false;
    }
    platform_.renderer().Render(frame_);
    platform_.Present();
    stats.Record(MsBetween(start, gathered), MsBetween(gathered, SteadyClock::now()), true);
    lastSignature_ = frame_.signature;
    drewOnce_ = true;
    ++framesDrawn_;
    return true;
}

int64_t PlatformLoop::Run(const Options& options, const std::function<bool()>& done) {
    int64_t ticks = 0;
    auto last = SteadyClock::now();
    // Vsync normally paces the loop; some drivers accept it and do not wait, so the loop also
    // keeps itself to the display rate (with vsync a little under it, so it never misses one).
    // Fixed steps make repeatable pictures: every picture goes up whole in its frame.
    platform_.renderer().SetUploadBudget(options.fixedStep ? 0 : options.uploadBudget);
    double pace = platform_.refreshRate() > 0 ? (platform_.vsync() ? 0.9 : 1.0) / platform_.refreshRate() : 0.0;
    while ((options.maxFrames <= 0 || ticks < options.maxFrames) && !world_.quitRequested()) {
        if (done && done()) break;
        auto frameStart = SteadyClock::now();
        double seconds;
        double wait = 0;
        if (options.fixedStep) {
            seconds = FixedStepLoop::kStep;
        } else {
            seconds = std::chrono::duration<double>(frameStart - last).count();
            // Two quiet ticks in a row: nothing is moving, so sleep until something happens.
            if (quietTicks_ >= 2) wait = IdleWait(options);
        }
        last = frameStart;
        bool drew = Step(seconds, wait);
        // The sleep was passed on the clock as idle time: the next frame's delta leaves it out.
        last += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(lastWaited_));
        ++ticks;
        if (!options.fixedStep && drew && pace > 0) {
            auto next = frameStart + std::chrono::duration_cast<SteadyClock::duration>(
                                         std::chrono::duration<double>(pace));
            std::this_thread::sleep_until(next);
        }
        if (options.fixedStep) last = SteadyClock::now();
    }
    platform_.renderer().SetUploadBudget(0);
    return ticks;
}

double PlatformLoop::IdleWait(const Options& options) const {
    const double due = world_.SecondsUntilDue();
    if (due <= 0) return std::min(options.pollWait, options.idleWait);
    return std::min(due, options.idleWait);
}

bool PlatformLoop::Capture(FrameImage& out) {
    if (world_.Has<ImageStore>()) world_.Get<ImageStore>().FinishArriving();
    SyncCameras();
    GatherRenderFrame(world_, frame_);
    // A still that is read back has every picture whole (Run leaves no limit behind).
    platform_.renderer().SetUploadBudget(0);
    platform_.renderer().Render(frame_);
    return platform_.renderer().ReadPixels(out);
}

}  // namespace engine
