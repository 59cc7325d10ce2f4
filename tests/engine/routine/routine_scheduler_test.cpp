/*
 * Drives coroutines through a World and checks when they resume, when they stop and whether their
 * frames are freed. A routine started on a component runs at once up to its first wait; after
 * that, each World::Tick resumes those whose wait is over. Runner supplies the sample routines and
 * records their progress in steps, while FrameGuard objects inside them keep a shared count of
 * live frames. Most checks compare that record, the frame count and the scheduler's own Count
 * after a chosen number of ticks.
 */
#include "engine/routine/routine_scheduler.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/probe_support.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Counts how many coroutine frames that hold one are still alive.
struct FrameGuard {
    // Shared ownership keeps the counter valid even when a frame is torn down after the component
    // that started it is gone.
    std::shared_ptr<int> alive;
    explicit FrameGuard(std::shared_ptr<int> a) : alive(std::move(a)) { ++*alive; }
    ~FrameGuard() { --*alive; }
};

class Runner : public Component {
public:
    std::vector<std::string> steps;
    std::shared_ptr<int> frames = std::make_shared<int>(0);

    // The tag is taken by value, so the coroutine frame owns its copy; a reference to a temporary
    // string would dangle after the first wait. Each step is recorded after its wait, so "g0"
    // means that one full wait has passed.
    Routine Steps(std::string tag, int count, double seconds, bool real) {
        FrameGuard guard(frames);
        for (int i = 0; i < count; ++i) {
            if (real) {
                co_await WaitRealSeconds{seconds};
            } else {
                co_await WaitSeconds{seconds};
            }
            steps.push_back(tag + std::to_string(i));
        }
    }
    Routine Inner(std::string tag) {
        FrameGuard guard(frames);
        steps.push_back(tag + ".in");
        co_await NextFrame{};
        steps.push_back(tag + ".out");
    }
    // Finishing one Inner and entering the next takes no extra frame: a single tick records
    // "a.out" and then "b.in". The whole routine needs two ticks, one for each NextFrame inside
    // Inner.
    Routine Outer() {
        FrameGuard guard(frames);
        steps.push_back("outer.start");
        co_await Inner("a");
        co_await Inner("b");
        steps.push_back("outer.end");
    }
    // One predicate serves both waits, so it must turn true to pass the first and false again to
    // pass the second.
    Routine Until(std::function<bool()> p) {
        co_await WaitUntil{p};
        steps.push_back("until");
        co_await WaitWhile{p};
        steps.push_back("while");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world_;
    Runner& runner_ = world_.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, AFrameWaitResumesNextFrameAndNestedRoutinesRunInTurn) {
    runner_.StartRoutine(runner_.Outer());
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"outer.start", "a.in"})) << "runs at once to its first wait";
    world_.Tick(0.016);
    EXPECT_EQ(runner_.steps.back(), "b.in");
    world_.Tick(0.016);
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"outer.start", "a.in", "a.out", "b.in", "b.out", "outer.end"}));
    EXPECT_EQ(*runner_.frames, 0) << "finished frames are freed";
    EXPECT_EQ(world_.routines().Count(), 0u);
}

TEST_F(RoutineTest, GameSecondsHoldAtTimeScaleZeroAndRealSecondsDoNot) {
    runner_.StartRoutine(runner_.Steps("g", 3, 0.25, false));
    runner_.StartRoutine(runner_.Steps("r", 3, 0.25, true));
    world_.clock().SetTimeScale(0);
    // Ten ticks make 1.0 s of real time. Waits of 0.25 s checked every 0.1 s end at 0.3, 0.6 and
    // 0.9 s, enough for all three real-time steps, while game time stays at zero.
    for (int i = 0; i < 10; ++i) world_.Tick(0.1);
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"r0", "r1", "r2"}));
    world_.clock().SetTimeScale(1);
    for (int i = 0; i < 3; ++i) world_.Tick(0.1);
    EXPECT_EQ(runner_.steps.size(), 4u) << "g0 after 0.3 s of game time";
    // Each wait counts from the frame it resumed in: g1 at 0.6 s, g2 at 0.9 s.
    for (int i = 0; i < 5; ++i) world_.Tick(0.1);
    // Game time is now 0.8 s. Had the waits been chained from their ideal end times (0.25, 0.5,
    // 0.75), g2 would already be here; counting from the resuming frame puts it at 0.9 s.
    EXPECT_EQ(runner_.steps.back(), "g1");
    world_.Tick(0.1);
    EXPECT_EQ(runner_.steps.back(), "g2");
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedEachFrame) {
    bool flag = false;
    runner_.StartRoutine(runner_.Until([&] { return flag; }));
    world_.Tick(0.016);
    EXPECT_TRUE(runner_.steps.empty());
    flag = true;
    world_.Tick(0.016);
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"until"}));
    world_.Tick(0.016);
    EXPECT_EQ(runner_.steps.size(), 1u) << "WaitWhile holds while the predicate is true";
    flag = false;
    world_.Tick(0.016);
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"until", "while"}));
}

// Each way of ending the owner stops its routines for good and frees their frames.
TEST_F(RoutineTest, RoutinesStopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Runner&, World&)> end;
    };
    const Case cases[] = {
        {"component disabled", [](Runner& r, World&) { r.SetEnabled(false); }},
        {"object deactivated", [](Runner& r, World&) { r.gameObject().SetActive(false); }},
        {"parent deactivated",
         [](Runner& r, World& w) {
             GameObject& parent = w.CreateObject("parent");
             r.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
        {"object destroyed", [](Runner& r, World& w) { w.Destroy(r.gameObject()); }},
        {"component destroyed", [](Runner& r, World& w) { w.Destroy(r); }},
        {"stop all", [](Runner& r, World&) { r.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        World world;
        Runner& r = world.CreateObject("r").AddComponent<Runner>();
        // Copied out of the component because some cases destroy it, and the count must still be
        // readable afterwards.
        auto frames = r.frames;
        ComponentId id = r.id();
        r.StartRoutine(r.Steps("s", 100, 0.1, false));
        r.StartRoutine(r.Outer());
        // Leaves both routines in the middle of their work: Outer is now suspended inside
        // Inner("b"), so ending the owner has to free a nested frame as well as its parent.
        world.Tick(0.1);
        size_t before = r.steps.size();
        c.end(r, world);
        for (int i = 0; i < 5; ++i) world.Tick(0.1);
        EXPECT_EQ(*frames, 0) << c.name;
        EXPECT_EQ(world.routines().Count(), 0u) << c.name;
        // After the destroy cases r is a dangling reference. The id is looked up first, and r is
        // touched only if the component still exists.
        if (world.Resolve(id)) {  // still there: nothing more ran
            EXPECT_EQ(r.steps.size(), before) << c.name;
        }
    }
}

TEST_F(RoutineTest, ARoutineDueInTheFrameItsOwnerIsMarkedForDestroyNeverResumes) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) world().Destroy(*victim);
            // Cleared so that Destroy is requested once, and the pointer is not followed in later
            // frames when the object is gone.
            victim = nullptr;
        }
    };
    struct Waiter : Component {
        std::shared_ptr<int> resumed = std::make_shared<int>(0);  // outlives the component
        Routine Run() {
            co_await WaitSeconds{0.1};
            ++*resumed;
        }
    };
    Waiter& w = world_.CreateObject("w").AddComponent<Waiter>();
    // Taken before the tick, since w may no longer exist when the result is checked.
    auto resumed = w.resumed;
    w.StartRoutine(w.Run());
    world_.CreateObject("killer").AddComponent<Killer>().victim = &w.gameObject();
    world_.Tick(0.1);  // the wait ends in the frame the owner is marked
    EXPECT_EQ(*resumed, 0) << "the routine ran after its owner was marked";
    EXPECT_EQ(world_.routines().Count(), 0u);
}

TEST_F(RoutineTest, AnInactiveComponentCannotStartARoutine) {
    runner_.SetEnabled(false);
    // Outer() creates the coroutine frame before StartRoutine can refuse it, so the refusal has to
    // dispose of that frame. The empty step list also shows that calling Outer() alone runs none
    // of its body.
    RoutineHandle h = runner_.StartRoutine(runner_.Outer());
    EXPECT_FALSE(h);
    EXPECT_TRUE(runner_.steps.empty());
    EXPECT_EQ(*runner_.frames, 0) << "the refused routine's frame is freed";
}

TEST_F(RoutineTest, StopOneRoutineByItsHandle) {
    RoutineHandle a = runner_.StartRoutine(runner_.Steps("a", 5, 0.1, false));
    RoutineHandle b = runner_.StartRoutine(runner_.Steps("b", 5, 0.1, false));
    EXPECT_TRUE(world_.routines().IsRunning(a));
    // Stopped before any tick, so "a" never records a step. Both waits are equally long, which
    // makes "b0" alone proof that stopping one routine leaves its sibling on the same component
    // running.
    runner_.StopRoutine(a);
    EXPECT_FALSE(world_.routines().IsRunning(a));
    EXPECT_TRUE(world_.routines().IsRunning(b));
    world_.Tick(0.1);
    EXPECT_EQ(runner_.steps, (std::vector<std::string>{"b0"}));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    struct SelfDestroy : Component {
        int after = 0;
        Routine Run() {
            // Without this first wait the Destroy call would run inside StartRoutine. Waiting a
            // frame moves it into a resume made by Tick, while the scheduler is busy with this
            // very routine.
            co_await NextFrame{};
            world().Destroy(gameObject());
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = world_.CreateObject("s").AddComponent<SelfDestroy>();
    s.StartRoutine(s.Run());
    for (int i = 0; i < 4; ++i) world_.Tick(0.016);
    EXPECT_EQ(world_.routines().Count(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineEndsWithALogLine) {
    LogCapture log;
    runner_.StartRoutine(runner_.Throws());
    world_.Tick(0.016);
    // The second tick shows that the failed routine is not resumed or reported again: the log
    // count stays at one.
    world_.Tick(0.016);
    EXPECT_EQ(log.Count("routine ended by exception: boom"), 1u);
    EXPECT_EQ(world_.routines().Count(), 0u);
}

}  // namespace
}  // namespace engine
