/*
 * Checks when the platform loop draws, how long it sleeps between polls and how world time passes
 * meanwhile. A scripted platform stands in for the window: it records the wait passed to each
 * poll, hands back prepared events or a quit, and counts presents, while a null renderer counts
 * frames. Most tests run the loop for a set number of ticks and then read those records. The
 * deadline test instead asks for the idle wait directly, on a new world for each case.
 */
#include "engine/app/platform_loop.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sphere_batch.h"
#include "engine/scene/camera.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// A platform whose events the test scripts; it remembers how long the loop asked it to wait.
class ScriptedPlatform : public Platform {
public:
    // The wait is recorded before anything else, so `waits` has one entry per poll. Polls count
    // from 1, so quitAtPoll = 3 quits during the third and the default of -1 matches none. The
    // event count is handed out once and then reset, so a single scripted event wakes the loop a
    // single time.
    int PollEvents(World& world, double waitSeconds) override {
        waits.push_back(waitSeconds);
        ++polls;
        if (sleepForReal && waitSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(waitSeconds));
        if (quitAtPoll == polls) world.RequestQuit();
        int e = eventsNext;
        eventsNext = 0;
        return e;
    }
    int canvasWidth() const override { return 300; }
    int canvasHeight() const override { return 400; }
    Renderer& renderer() override { return renderer_; }
    void Present() override { ++presents; }
    bool vsync() const override { return true; }
    double refreshRate() const override { return 60; }
    // Reading the request clears it, so one request stands for one repaint.
    bool TakeRedrawRequest() override {
        bool r = redraw;
        redraw = false;
        return r;
    }
    std::unique_ptr<AudioBackend> CreateAudioBackend() override { return std::make_unique<NullAudioBackend>(); }
    std::string Describe() const override { return "scripted"; }

    // Gives the concrete type, whose frame counter the tests read.
    NullRenderer& null() { return renderer_; }

    std::vector<double> waits;
    int polls = 0;
    int quitAtPoll = -1;
    int eventsNext = 0;
    int presents = 0;
    bool redraw = false;
    bool sleepForReal = false;  // waits take their time, as a real event queue's do

private:
    NullRenderer renderer_;
};

// Changes the picture on every update, so there is no tick the loop could skip drawing.
class Mover : public Component {
protected:
    void Update() override { transform().SetPosition(transform().position() + glm::vec3(0.01f, 0, 0)); }
};

class Waiter : public Component {
public:
    Routine Seconds(double s, bool real) {
        if (real)
            co_await WaitRealSeconds{s};
        else
            co_await WaitSeconds{s};
    }
    // The condition is never met, so the routine has to be checked again for as long as it lives
    // and has no deadline to sleep until.
    Routine Until() { co_await WaitUntil{[] { return false; }}; }
};

class PlatformLoopTest : public ::testing::Test {
protected:
    // A camera and a batch of four spheres give the renderer something to draw, and nothing in the
    // scene moves until a test adds a Mover.
    PlatformLoopTest() {
        auto& camObj = world.CreateObject("cam");
        cam = &camObj.AddComponent<Camera>();
        ball = &world.CreateObject("ball");
        ball->AddComponent<SphereBatch>().SetInstances(std::vector<SphereInstance>(4));
    }
    World world;
    ScriptedPlatform platform;
    // Declared after the world and the platform it is built from, so it is constructed after them
    // and destroyed before them.
    PlatformLoop loop{world, platform};
    Camera* cam = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(PlatformLoopTest, AStillPictureIsDrawnOnceThenTheLoopWaitsOnEvents) {
    PlatformLoop::Options o;
    o.maxFrames = 6;
    o.idleWait = 0.25;
    EXPECT_EQ(loop.Run(o), 6);
    EXPECT_EQ(platform.null().framesRendered(), 1);
    EXPECT_EQ(platform.presents, 1);
    ASSERT_EQ(platform.waits.size(), 6u);
    // First tick draws; the next two are quiet; from then on it sleeps until an event comes.
    std::vector<double> expected = {0, 0, 0, 0.25, 0.25, 0.25};
    EXPECT_EQ(platform.waits, expected);
}

TEST_F(PlatformLoopTest, InputWakesTheLoopAndARedrawRequestRepaints) {
    PlatformLoop::Options o;
    o.maxFrames = 4;
    // Four ticks bring the loop to rest: one drawn and two quiet, then the first sleep. The waits
    // are cleared so that the next run's first entry is a sleep.
    loop.Run(o);
    platform.waits.clear();
    platform.eventsNext = 1;
    o.maxFrames = 2;
    loop.Run(o);
    EXPECT_EQ(platform.waits.front(), 1.0);  // asleep until the event came (nothing else due)
    EXPECT_EQ(platform.waits.back(), 0.0);   // awake right after it
    int before = int(platform.null().framesRendered());
    platform.redraw = true;
    // Nothing in the scene has changed, so the extra frame can come only from the redraw request.
    loop.Step(0.0, 0.0);
    EXPECT_EQ(platform.null().framesRendered(), before + 1);
}

TEST_F(PlatformLoopTest, AnimationDrawsEveryTickWithoutWaiting) {
    ball->AddComponent<Mover>();
    PlatformLoop::Options o;
    o.maxFrames = 10;
    loop.Run(o);
    EXPECT_EQ(platform.null().framesRendered(), 10);
    for (double w : platform.waits) EXPECT_EQ(w, 0.0);
}

TEST_F(PlatformLoopTest, FixedStepsMakeRepeatableTimeAndNeverWait) {
    PlatformLoop::Options o;
    o.maxFrames = 30;
    // 30 ticks add up to 0.5 seconds, so each is exactly 1/60, however long the ticks really take.
    o.fixedStep = true;
    loop.Run(o);
    EXPECT_NEAR(world.clock().time(), 0.5, 1e-9);
    for (double w : platform.waits) EXPECT_EQ(w, 0.0);
}

TEST_F(PlatformLoopTest, ClosingTheWindowEndsTheRun) {
    platform.quitAtPoll = 3;
    PlatformLoop::Options o;
    // The tick in which the quit arrives is counted too.
    EXPECT_EQ(loop.Run(o), 3);
}

TEST_F(PlatformLoopTest, AtRestTheLoopSleepsUntilTheWorldsNextDeadlineAndNoLonger) {
    struct Case {
        const char* what;
        std::function<void(World&, Waiter&)> setUp;
        double expected;
    };
    const Case cases[] = {
        {"nothing scheduled: the longest sleep", [](World&, Waiter&) {}, 1.0},
        {"a delayed call", [](World& w, Waiter&) { w.delayedCalls().After(0.4, [] {}); }, 0.4},
        {"the soonest of two calls", [](World& w, Waiter&) {
             w.delayedCalls().After(0.7, [] {});
             w.delayedCalls().After(0.3, [] {});
         }, 0.3},
        {"a game-time call at half speed", [](World& w, Waiter&) {
             // The wait is in real seconds: 0.2 game seconds at half speed take 0.2 / 0.5 = 0.4.
             w.clock().SetTimeScale(0.5f);
             w.delayedCalls().After(0.2, [] {});
         }, 0.4},
        {"a game-time call while paused never comes", [](World& w, Waiter&) {
             // Game time stands still, so the call never falls due and the wait is the 1.0 cap.
             w.clock().SetTimeScale(0);
             w.delayedCalls().After(0.2, [] {});
         }, 1.0},
        {"a real-time call while paused", [](World& w, Waiter&) {
             w.clock().SetTimeScale(0);
             // The last argument puts the call on real time, so a time scale of 0 does not hold it
             // back.
             w.delayedCalls().After(0.25, [] {}, {}, true);
         }, 0.25},
        {"a call far off: capped", [](World& w, Waiter&) { w.delayedCalls().After(30, [] {}); }, 1.0},
        {"a routine waiting game seconds", [](World&, Waiter& r) { r.StartRoutine(r.Seconds(0.6, false)); }, 0.6},
        {"a routine waiting real seconds", [](World&, Waiter& r) { r.StartRoutine(r.Seconds(0.15, true)); }, 0.15},
        {"a routine checking a condition each frame: polled", [](World&, Waiter& r) { r.StartRoutine(r.Until()); }, 0.1},
        {"a tween's delay", [](World& w, Waiter&) {
             // The loop need only wake when the move begins, at 0.5, and not when it ends at 0.5 +
             // 0.3 = 0.8.
             DoMove(w.CreateObject("t").transform(), {1, 0, 0}, 0.3f).SetDelay(0.5f);
         }, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ScriptedPlatform p;
        PlatformLoop l{w, p};
        Waiter& waiter = w.CreateObject("waiter").AddComponent<Waiter>();
        w.Tick(0);  // started: a component still to start is work for the next frame
        c.setUp(w, waiter);
        PlatformLoop::Options o;
        // The time scale and the tween's times are floats, so an exact comparison would be too
        // strict.
        EXPECT_NEAR(l.IdleWait(o), c.expected, 1e-6);
    }
}

TEST_F(PlatformLoopTest, TimeSleptAtRestPassesOnTheClockAndWakesTheDueCallButIsNoFrame) {
    platform.sleepForReal = true;
    int calls = 0;
    world.delayedCalls().After(0.2, [&] { ++calls; });
    PlatformLoop::Options o;
    o.maxFrames = 4;  // a drawn tick, two quiet ones, then a sleep until the call
    loop.Run(o);
    ASSERT_EQ(platform.waits.size(), 4u);
    EXPECT_GT(platform.waits[3], 0.1);
    // The first three ticks use up a little of the 0.2 seconds, so the sleep is at most what
    // remains.
    EXPECT_LE(platform.waits[3], 0.2);
    EXPECT_EQ(calls, 1) << "the call was due when the loop woke";
    EXPECT_GE(world.clock().time(), 0.2);
    EXPECT_LT(world.clock().deltaTime(), 0.1f) << "the sleep is not the waking frame's delta";
    // The slept time counts towards the clock's total but is reported here, apart from deltaTime,
    // so animations do not jump on waking.
    EXPECT_GT(world.clock().idleBeforeFrame(), 0.1);
}

TEST_F(PlatformLoopTest, CamerasGetTheCanvasSize) {
    // A single step is enough: the camera gets its size in the same step that draws.
    loop.Step(0.0, 0.0);
    EXPECT_EQ(cam->pixelWidth(), 300);
    EXPECT_EQ(cam->pixelHeight(), 400);
    EXPECT_EQ(loop.lastFrame().width, 300);
}

TEST_F(PlatformLoopTest, CaptureFailsCleanlyOnARendererWithoutPixels) {
    FrameImage img;
    EXPECT_FALSE(loop.Capture(img));
}

}  // namespace
}  // namespace engine
