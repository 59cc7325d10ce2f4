#pragma once
#include <cstdint>
#include <functional>

#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace engine {

class Platform;
class World;

// Runs the world on a platform in real time: events in, tick, render, present. While nothing
// moves and no input arrives it stops drawing and waits on events (a tick every idleWait
// seconds keeps timers running); while anything animates it runs at the display rate.
class PlatformLoop {
public:
    struct Options {
        int64_t maxFrames = 0;   // stop after this many ticks (0: until the world quits)
        bool fixedStep = false;  // every tick lasts 1/60 s and nothing waits: repeatable pictures
        double idleWait = 0.1;   // seconds to wait on events per idle tick
    };

    PlatformLoop(World& world, Platform& platform) : world_(world), platform_(platform) {}

    // Returns the number of ticks run.
    int64_t Run(const Options& options, const std::function<bool()>& done = {});
    // Runs one tick; `waitSeconds` as for Platform::PollEvents. Returns true when it drew.
    bool Step(double frameSeconds, double waitSeconds);

    // Draws the world as it is now and reads the picture back (the screenshot at exit).
    bool Capture(FrameImage& out);

    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t idleTicks() const { return idleTicks_; }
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
};

}  // namespace engine
