#pragma once
#include <cstdint>
#include <functional>

#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace engine {

class Platform;
class World;

// Runs the world on a platform in real time: events in, tick, render, present. While nothing
// moves and no input arrives it stops drawing and sleeps on events until the world's next
// deadline (a timer, a routine's wait, a tween's delay), at most idleWait seconds; the time
// slept passes on the clock without being a frame. While anything animates it runs at the
// display rate.
class PlatformLoop {
public:
    struct Options {
        int64_t maxFrames = 0;   // stop after this many ticks (0: until the world quits)
        bool fixedStep = false;  // every tick lasts 1/60 s and nothing waits: repeatable pictures
        // Longest sleep at rest: components that poll in Update still get a tick this often.
        double idleWait = 1.0;
        // Sleep at rest while something waits frame by frame (a routine's condition).
        double pollWait = 0.1;
        // Bytes of pictures the renderer sends per frame while the loop runs in real time, so
        // a screen full of new pictures does not stall one frame (0: no limit).
        int64_t uploadBudget = int64_t(2) << 20;
    };

    PlatformLoop(World& world, Platform& platform) : world_(world), platform_(platform) {}

    // Returns the number of ticks run.
    int64_t Run(const Options& options, const std::function<bool()>& done = {});
    // Runs one tick; `waitSeconds` as for Platform::PollEvents (the time waited passes on the
    // clock as idle time before the tick). Returns true when it drew.
    bool Step(double frameSeconds, double waitSeconds);

    // Draws the world as it is now and reads the picture back (the screenshot at exit).
    bool Capture(FrameImage& out);

    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t idleTicks() const { return idleTicks_; }
    // How long the loop would sleep now if it were at rest.
    double IdleWait(const Options& options) const;
    const RenderFrame& lastFrame() const { return frame_; }

private:
    void SyncCameras();

    World& world_;
    Platform& platform_;
    RenderFrame frame_;
    uint64_t lastSignature_ = 0;
    bool drewOnce_ = false;
    int quietTicks_ = 0;  // consecutive ticks with no input and an unchanged picture
    int64_t framesDrawn_ = 0;
    int64_t idleTicks_ = 0;
    double lastWaited_ = 0;  // seconds the last Step slept on events
};

}  // namespace engine
