/*
 * Drives a world by hand with fixed ticks and mostly records in calls_ which delayed calls ran and
 * in what order. A call belongs to a component and normally counts game time, so the tests vary
 * the time scale, cancellation and the owner's life. The callbacks write through references, which
 * is how one can also cancel or schedule another.
 */
#include "engine/timer/delayed_calls.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

class Caller : public Component {};

class DelayedCallsTest : public ::testing::Test {
protected:
    World world_;
    // Built from world_, so world_ has to come first.
    Caller& caller_ = world_.CreateObject("caller").AddComponent<Caller>();
    std::vector<std::string> calls_;
};

TEST_F(DelayedCallsTest, ACallRunsOnceAfterItsGameSecondsEarliestFirst) {
    caller_.Invoke([&] { calls_.push_back("late"); }, 0.3);
    caller_.Invoke([&] { calls_.push_back("early"); }, 0.1);
    world_.Tick(0.05);
    EXPECT_TRUE(calls_.empty());
    world_.clock().SetTimeScale(0);
    for (int i = 0; i < 10; ++i) world_.Tick(0.1);
    EXPECT_TRUE(calls_.empty()) << "game time stands still";
    world_.clock().SetTimeScale(1);
    // With 0.05 s already counted, these ticks bring game time to 0.45, past both delays; the ten
    // at scale 0 added nothing.
    for (int i = 0; i < 4; ++i) world_.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"early", "late"}));
    for (int i = 0; i < 4; ++i) world_.Tick(0.1);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(DelayedCallsTest, ACancelledCallNeverRuns) {
    TimerHandle h = caller_.Invoke([&] { calls_.push_back("cancelled"); }, 0.1);
    caller_.Invoke([&] { calls_.push_back("kept"); }, 0.1);
    caller_.CancelInvoke(h);
    world_.Tick(0.1);
    world_.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(world_.delayedCalls().IsPending(h));
}

TEST_F(DelayedCallsTest, ACallMayCancelAnotherDueInTheSameFrame) {
    TimerHandle second;
    caller_.Invoke(
        [&] {
            calls_.push_back("first");
            // second is captured by reference, so this sees the handle assigned after this call
            // was scheduled.
            caller_.CancelInvoke(second);
        },
        0.1);
    second = caller_.Invoke([&] { calls_.push_back("second"); }, 0.15);
    world_.Tick(0.1);
    world_.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));
}

TEST_F(DelayedCallsTest, ACallScheduledByACallWaitsItsOwnTime) {
    caller_.Invoke(
        [&] {
            calls_.push_back("outer");
            // A delay of 0 still waits for the next tick instead of running within the current
            // one.
            caller_.Invoke([&] { calls_.push_back("inner"); }, 0);
        },
        0.1);
    world_.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"outer"}));
    world_.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DelayedCallsTest, CallsDieWithTheirOwnerButNotWithItsDisabling) {
    World world;
    Caller& gone = world.CreateObject("gone").AddComponent<Caller>();
    Caller& sleeping = world.CreateObject("sleeping").AddComponent<Caller>();
    gone.Invoke([&] { calls_.push_back("gone"); }, 0.1);
    sleeping.Invoke([&] { calls_.push_back("sleeping"); }, 0.1);
    world.Destroy(gone.gameObject());
    sleeping.SetEnabled(false);
    world.Tick(0.1);
    world.Tick(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"sleeping"}));
    // Both the call that ran and the one dropped with its owner are gone from the queue.
    EXPECT_EQ(world.delayedCalls().Count(), 0u);
}

TEST_F(DelayedCallsTest, RealTimeCallsIgnoreTheTimeScale) {
    bool ran = false;
    // The last argument selects real time, so the call comes due after two ticks of 0.1 s although
    // the scale is 0.
    world_.delayedCalls().After(0.2, [&] { ran = true; }, caller_.id(), true);
    world_.clock().SetTimeScale(0);
    world_.Tick(0.1);
    EXPECT_FALSE(ran);
    world_.Tick(0.1);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
