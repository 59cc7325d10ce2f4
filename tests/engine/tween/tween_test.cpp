/*
 * Plays tweens inside a real World and checks the values they leave behind, after a first test
 * that calls ApplyEase by itself. In the fixture tests a Do... call creates a tween and chained
 * calls set its ease, delay, owner or completion. Run then ticks the world in fixed steps, and the
 * test reads the transform or a captured variable. The target object and the TweenManager both
 * come from the fixture's world, so time moves only through Run, apart from the one test that also
 * passes idle time on the clock.
 */
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,  Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,
                        Ease::InOutCubic, Ease::OutBack, Ease::InBack, Ease::OutSine,   Ease::InOutSine};
    for (Ease e : all) {
        // The end values are checked at 0 and 1 and again outside that range: -3 must give the
        // same as 0, and 4 the same as 1.
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-6) << int(e);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-6) << int(e);
        EXPECT_NEAR(ApplyEase(e, -3), 0, 1e-6) << int(e);
        EXPECT_NEAR(ApplyEase(e, 4), 1, 1e-6) << int(e);
    }
    struct Mid {
        Ease ease;
        float at, value;
    };
    // Points between the ends tell the curves apart, since all of them agree at 0 and 1. OutQuad
    // at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutSine at
    // 0.5 is the sine of 45 degrees.
    const Mid mids[] = {{Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
                        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
                        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f}};
    for (const Mid& m : mids) EXPECT_NEAR(ApplyEase(m.ease, m.at), m.value, 1e-5) << int(m.ease);
    // Only the side of the overshoot is checked, so the back curves may change their strength
    // without breaking this. Input is clamped, but the result may leave 0 to 1.
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f) << "back eases overshoot";
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0.0f);
}

class TweenTest : public ::testing::Test {
protected:
    // With the default step, Run(5) is half a second of unscaled time. Sums of 0.1 are not exact
    // in floating point, which is why values read in mid-tween are compared with a tolerance.
    void Run(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) world_.Tick(dt);
    }
    // Must stay the first member: the two references below are initialised from it, in declaration
    // order.
    World world_;
    GameObject& target_ = world_.CreateObject("target");
    TweenManager& tweens_ = world_.Get<TweenManager>();
};

TEST_F(TweenTest, AMoveFollowsItsEaseAndEndsExactlyOnTheTarget) {
    int completions = 0;
    DoMove(target_.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Run(5);
    EXPECT_NEAR(target_.transform().position().x, 7.5f, 1e-4) << "OutQuad by default: 0.75 at half time";
    Run(5);
    // The end is held to a stricter comparison than the half-way point, so the last step has to
    // write the target value and not an eased near miss.
    EXPECT_FLOAT_EQ(target_.transform().position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    Run(5);
    EXPECT_EQ(completions, 1) << "completion runs once";
    EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheValueIsWhenTheDelayEnds) {
    DoLocalMove(target_.transform(), {4, 0, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.3f);
    Run(2);
    // This is at 0.2 s, with 0.1 s of the delay left. A start value read when the tween was made
    // would still be 0.
    target_.transform().SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
    Run(1);
    EXPECT_NEAR(target_.transform().localPosition().x, 2.0f, 1e-4);
    // Two frames are 0.2 s of the 0.4 s duration, so the tween is half way from 2 to 4, at 3.
    // Starting from 0 it would show 2.
    Run(2);
    EXPECT_NEAR(target_.transform().localPosition().x, 3.0f, 1e-4);
    Run(2);
    EXPECT_FLOAT_EQ(target_.transform().localPosition().x, 4.0f);
}

TEST_F(TweenTest, ADelayRunsOnWhileTheLoopSleepsButATweenMadeAfterTheSleepWaitsItsWholeDelay) {
    GameObject& late = world_.CreateObject("late");
    DoLocalMove(target_.transform(), {4, 0, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(1.0f);
    Run(1);
    EXPECT_NEAR(tweens_.SecondsUntilDue(), 0.9, 1e-5) << "the rest of the delay is the next deadline";
    // 0.9 s of game time is left, and at half speed that takes 0.9 / 0.5 = 1.8 s. The scale goes
    // back to 1 before the sleep so that the sums below stay in plain seconds.
    world_.clock().SetTimeScale(0.5f);
    EXPECT_NEAR(tweens_.SecondsUntilDue(), 1.8, 1e-5) << "game time runs at half speed";
    world_.clock().SetTimeScale(1);
    world_.clock().PassIdle(1.0);  // asleep past the end of the delay
    // Creates its tween from inside Update, so that the tween is born in the very frame that
    // follows the sleep. The flag keeps later frames from creating more.
    struct Later : Component {
        GameObject* other = nullptr;
        bool made = false;
        void Update() override {
            if (made) return;
            made = true;
            DoLocalMove(other->transform(), {4, 0, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.5f);
        }
    };
    // Added after PassIdle, so the component's first Update falls in the single frame run below.
    world_.CreateObject("maker").AddComponent<Later>().other = &late;
    Run(1);
    // The first tween's delay ran out during the sleep: 0.1 + 1.0 + 0.1 s make it half way.
    EXPECT_NEAR(target_.transform().localPosition().x, 2.0f, 1e-4);
    // The one made in the frame that woke up got no credit for a sleep it did not wait through.
    EXPECT_FLOAT_EQ(late.transform().localPosition().x, 0.0f);
    // The frame that made the tween already counted 0.1 s towards its 0.5 s delay, so four more
    // frames just use it up and the value is still at its start. The next frame is 0.1 s of 0.4 s,
    // a quarter of the way to 4.
    Run(4);
    EXPECT_NEAR(late.transform().localPosition().x, 0.0f, 1e-4);
    Run(1);
    EXPECT_NEAR(late.transform().localPosition().x, 1.0f, 1e-4);
}

TEST_F(TweenTest, ScaleRotateAndValueTweensReachTheirEnds) {
    float fill = 0;
    glm::vec4 colour{0, 0, 0, 1};
    DoScale(target_.transform(), {2, 2, 2}, 0.5f);
    DoRotate(target_.transform(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0.5f);
    // Float and colour tweens reach their value through a getter and a setter, and the id names
    // the object whose life they follow. The captured locals must outlive the ticks that call
    // these lambdas.
    DoFloat(world_, target_.id(), [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5f);
    DoColor(world_, target_.id(), [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, {1, 0.5f, 0, 1},
            0.5f);
    // 0.6 s, one frame more than the 0.5 s durations need, so rounding in the summed steps cannot
    // leave a tween short of its end.
    Run(6);
    EXPECT_FLOAT_EQ(target_.transform().localScale().y, 2.0f);
    EXPECT_NEAR(target_.transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(fill, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsTarget) {
    bool completed = false;
    float value = 0;
    DoFloat(world_, target_.id(), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .OnComplete([&] { completed = true; });
    DoMove(target_.transform(), {5, 5, 5}, 1.0f);
    Run(3);
    // Saved at 0.3 s, before the target goes. The ten frames that follow would have carried a
    // surviving tween past its 1 s duration, so an unchanged value shows that the setter was no
    // longer called. From here on target_ itself is not read.
    float at = value;
    world_.Destroy(target_);
    Run(10);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(value, at);
    EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

// The component that starts a tween on another object's transform, and whose completion it is.
class Owner : public Component {};

TEST_F(TweenTest, ATweenBoundToAComponentStopsWithItAndItsCompletionNeverRuns) {
    struct Case {
        const char* what;
        bool destroyOwner;
        bool destroyOwnerObject;
        bool completes;
    };
    // The first row is the control: the same tween with a living owner has to finish, or the other
    // two rows would prove nothing.
    const Case cases[] = {
        {"owner alive", false, false, true},
        {"owner component destroyed", true, false, false},
        {"owner's object destroyed", false, true, false},
    };
    for (const Case& c : cases) {
        GameObject& ownerObject = world_.CreateObject("owner");
        Owner& owner = ownerObject.AddComponent<Owner>();
        // All cases share one target. Without this reset, a case after the completed one would
        // start at 4 and have no distance to move.
        target_.transform().SetLocalPosition({0, 0, 0});
        bool completed = false;
        DoLocalMove(target_.transform(), {4, 0, 0}, 1.0f).BindTo(owner).OnComplete([&] { completed = true; });
        Run(3);
        if (c.destroyOwner) world_.Destroy(owner);
        if (c.destroyOwnerObject) world_.Destroy(ownerObject);
        const float at = target_.transform().localPosition().x;
        Run(10);
        EXPECT_EQ(completed, c.completes) << c.what;
        if (!c.completes) {
            EXPECT_FLOAT_EQ(target_.transform().localPosition().x, at) << c.what << ": the tween stopped";
        } else {
            EXPECT_FLOAT_EQ(target_.transform().localPosition().x, 4.0f) << c.what;
        }
        EXPECT_EQ(tweens_.ActiveCount(), 0u) << c.what;
        // Clears away the owner object where the case left it alive, and the extra frame lets the
        // destruction finish before the next case creates another.
        if (!c.destroyOwnerObject) world_.Destroy(ownerObject);
        Run(1);
    }
}

TEST_F(TweenTest, ABoundTweenKilledWithCompleteSkipsTheCompletionOfADeadOwner) {
    GameObject& ownerObject = world_.CreateObject("owner");
    Owner& owner = ownerObject.AddComponent<Owner>();
    bool completed = false;
    DoLocalMove(target_.transform(), {4, 0, 0}, 1.0f).BindTo(owner).OnComplete([&] { completed = true; });
    Run(2);
    world_.Destroy(owner);  // marked: still resolvable until the end of the frame
    // No frame runs between Destroy and Kill, so the kill itself has to notice that the owner is
    // going. With a living target and no owner bound, the same call does run the completion, as
    // the next test shows.
    tweens_.Kill(target_.id(), /*complete=*/true);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillingStopsOrCompletesAndNeverRunsTheCompletionTwice) {
    int completions = 0;
    TweenRef a = DoMove(target_.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Run(2);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Run(10);
    EXPECT_EQ(completions, 0);

    TweenRef b = DoMove(target_.transform(), {3, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Run(1);
    // The count is 1 because the first tween was already removed by its own Kill; only the second
    // still belongs to this target.
    EXPECT_EQ(tweens_.Kill(target_.id(), true), 1);
    EXPECT_FLOAT_EQ(target_.transform().position().x, 3.0f) << "completing jumps to the end";
    // This handle now refers to a tween that has already completed, so a second completing kill
    // must do nothing. If it acted, the count below would be 2.
    b.Kill(true);
    Run(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartAllPlaysLiveTweensAgainFromTheirStart) {
    DoLocalMove(target_.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(5);
    EXPECT_NEAR(target_.transform().localPosition().x, 5.0f, 1e-4);
    // The start value has to be written by this call itself, since no frame runs before the next
    // check. Time starts over too: five more frames reach the middle again and ten reach the end.
    tweens_.RestartAll();
    EXPECT_NEAR(target_.transform().localPosition().x, 0.0f, 1e-4);
    Run(5);
    EXPECT_NEAR(target_.transform().localPosition().x, 5.0f, 1e-4);
    Run(5);
    EXPECT_FLOAT_EQ(target_.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    float game = 0, real = 0;
    DoFloat(world_, target_.id(), [&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.5f);
    DoFloat(world_, target_.id(), [&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f).SetUpdate(true);
    // Stops game time before the first frame, so the two otherwise equal tweens differ only in
    // SetUpdate(true), which makes the second one follow real time.
    world_.clock().SetTimeScale(0);
    Run(6);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FLOAT_EQ(game, 0.0f);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    std::vector<std::string> done;
    DoLocalMove(target_.transform(), {1, 0, 0}, 0.2f).OnComplete([&] {
        done.push_back("first");
        // Adds a tween while the manager is still running the first one's completion. It keeps x
        // at 1 and raises y, so the final y can only come from this second move.
        DoLocalMove(target_.transform(), {1, 2, 0}, 0.2f).OnComplete([&] { done.push_back("second"); });
    });
    // The two moves need 0.4 s and this gives 0.6 s, so the test does not depend on whether the
    // second starts in the same frame or the next.
    Run(6);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(target_.transform().localPosition().y, 2.0f);
}

TEST_F(TweenTest, AZeroDurationTweenLandsOnItsFirstStep) {
    bool done = false;
    // With no duration there is no elapsed share to ease, so a single frame has to write the end
    // value and run the completion.
    DoScale(target_.transform(), {3, 3, 3}, 0).OnComplete([&] { done = true; });
    Run(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(target_.transform().localScale().x, 3.0f);
}

}  // namespace
}  // namespace engine
