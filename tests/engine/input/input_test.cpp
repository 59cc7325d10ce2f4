/*
 * Feeds pointer, key and wheel events to the Input of a real World and checks what game code can
 * read after each frame. Fed events take effect at the next Tick, so the tests alternate feeding
 * with Frame() and then read touches, buttons, keys and axes for that frame. A press and a release
 * that arrive together are spread over separate frames, so that neither is lost to a reader that
 * polls once per frame. The wheel and Ctrl tests cover the extra touches that let a mouse act as
 * two fingers.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

using Type = PointerEvent::Type;

class InputTest : public ::testing::Test {
protected:
    Input& in() { return world_.Get<Input>(); }
    void Frame() { world_.Tick(1.0 / 60.0); }
    void Ptr(Type t, int id, glm::vec2 p) { in().Feed(PointerEvent{t, id, p}); }
    // A missing finger is recorded as a failure and reported as Canceled, so the test goes on
    // without reading a null touch. ASSERT macros cannot be used here because the function returns
    // a value.
    TouchPhase PhaseOf(int id) {
        const Touch* t = in().FindTouch(id);
        EXPECT_NE(t, nullptr) << "finger " << id;
        return t ? t->phase : TouchPhase::Canceled;
    }
    World world_;
};

TEST_F(InputTest, PressMoveHoldRelease) {
    Ptr(Type::Down, 0, {100, 200});
    Frame();
    EXPECT_EQ(in().touchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_TRUE(in().GetMouseButton(0));
    EXPECT_EQ(in().mousePosition(), glm::vec2(100, 200));

    Ptr(Type::Move, 0, {110, 200});
    Ptr(Type::Move, 0, {130, 190});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // Both moves of the frame merge into one delta measured from the last frame: 130 - 100 = 30
    // and 190 - 200 = -10.
    EXPECT_EQ(in().GetTouch(0).deltaPosition, glm::vec2(30, -10));
    EXPECT_FALSE(in().GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse X"), 3.0f);  // 30 reference pixels at 0.1
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse Y"), -1.0f);

    // A frame without events must clear the delta and the axes, or the finger would seem to keep
    // moving.
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(in().GetTouch(0).deltaPosition, glm::vec2(0));
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse X"), 0.0f);

    // The release is also at a new position, yet the phase must be Ended and not Moved.
    Ptr(Type::Up, 0, {140, 190});
    Frame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(in().touchCount(), 1);  // still listed in the frame it ends
    EXPECT_TRUE(in().GetMouseButtonUp(0));
    EXPECT_FALSE(in().GetMouseButton(0));
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_FALSE(in().GetMouseButtonUp(0));
}

TEST_F(InputTest, TapsInsideOneFrameStillShowEveryPhase) {
    // Two full taps arrive before one frame: each press and release gets its own frame.
    Ptr(Type::Down, 0, {10, 10});
    Ptr(Type::Up, 0, {10, 10});
    Ptr(Type::Down, 0, {50, 50});
    Ptr(Type::Up, 0, {50, 50});
    // The four events take one frame each, so the button goes down on even frames and up on odd
    // ones. The count stays at 1 because the first tap has left the list before the second begins
    // with the same finger id.
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended};
    const glm::vec2 where[] = {{10, 10}, {10, 10}, {50, 50}, {50, 50}};
    for (int f = 0; f < 4; ++f) {
        Frame();
        // Stops the test before GetTouch(0) would read an empty list.
        ASSERT_EQ(in().touchCount(), 1) << "frame " << f;
        EXPECT_EQ(in().GetTouch(0).phase, expected[f]) << "frame " << f;
        EXPECT_EQ(in().GetTouch(0).position, where[f]) << "frame " << f;
        EXPECT_EQ(in().GetMouseButtonDown(0), f % 2 == 0) << "frame " << f;
        EXPECT_EQ(in().GetMouseButtonUp(0), f % 2 == 1) << "frame " << f;
    }
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputTest, FingersComeAndGoInAnyOrder) {
    // One frame of a running story: each step starts from the fingers left by the step before, so
    // steps cannot be reordered or removed alone.
    struct Step {
        std::vector<PointerEvent> events;
        std::vector<std::pair<int, TouchPhase>> touches;  // oldest first
        // Button 0 counts as held while at least one finger is still down after the step.
        bool held;
        // The finger that acts as the mouse. It stays primary in the frame it ends, then the
        // oldest remaining finger takes over; -1 means there is none.
        int primary;
    };
    Step steps[] = {
        {{{Type::Down, 1, {100, 100}}}, {{1, TouchPhase::Began}}, true, 1},
        {{{Type::Down, 2, {300, 100}}}, {{1, TouchPhase::Stationary}, {2, TouchPhase::Began}}, true, 1},
        {{{Type::Down, 3, {500, 100}}, {Type::Move, 2, {310, 100}}},
         {{1, TouchPhase::Stationary}, {2, TouchPhase::Moved}, {3, TouchPhase::Began}},
         true,
         1},
        // The oldest lifts first: the mouse button stays down, the primary moves on next frame.
        {{{Type::Up, 1, {100, 100}}},
         {{1, TouchPhase::Ended}, {2, TouchPhase::Stationary}, {3, TouchPhase::Stationary}},
         true,
         1},
        {{{Type::Cancel, 3, {500, 100}}}, {{2, TouchPhase::Stationary}, {3, TouchPhase::Canceled}}, true, 2},
        {{{Type::Up, 2, {310, 100}}}, {{2, TouchPhase::Ended}}, false, 2},
        {{}, {}, false, -1},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Events of one step may share a frame because they belong to different fingers.
        for (const auto& e : s.events) in().Feed(e);
        Frame();
        ASSERT_EQ(in().touchCount(), int(s.touches.size())) << "step " << n;
        for (size_t i = 0; i < s.touches.size(); ++i) {
            EXPECT_EQ(in().GetTouch(int(i)).fingerId, s.touches[i].first) << "step " << n;
            EXPECT_EQ(in().GetTouch(int(i)).phase, s.touches[i].second) << "step " << n;
        }
        EXPECT_EQ(in().GetMouseButton(0), s.held) << "step " << n;
        EXPECT_EQ(in().primaryFingerId(), s.primary) << "step " << n;
        ++n;
    }
}

TEST_F(InputTest, BadEventsAreDroppedAndCancelAllLiftsEverything) {
    // A negative finger id, a position that is not a number, and a release without a press must
    // each leave no touch behind.
    Ptr(Type::Down, -5, {1, 1});
    Ptr(Type::Down, 1, {NAN, 1});
    Ptr(Type::Up, 7, {1, 1});  // never pressed
    Frame();
    EXPECT_EQ(in().touchCount(), 0);

    Ptr(Type::Down, 1, {1, 1});
    Ptr(Type::Down, 2, {2, 2});
    in().Feed(KeyEvent{"A", true});
    Frame();
    // The key was fed as "A" and is found as "a": names are matched without regard to case.
    EXPECT_TRUE(in().GetKey("a"));
    in().CancelAll();
    // The cancelled state shows after the next frame: touches are still listed once as Canceled,
    // and held keys and the button report their release.
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Canceled);
    EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
    EXPECT_TRUE(in().GetKeyUp("A"));
    EXPECT_TRUE(in().GetMouseButtonUp(0));
}

TEST_F(InputTest, KeysDownAndUpInOneFrameShowBoth) {
    in().Feed(KeyEvent{"Escape", true});
    in().Feed(KeyEvent{"Escape", false});
    Frame();
    EXPECT_TRUE(in().GetKeyDown("Escape"));
    // The release waits for the next frame, so the key reads as held for one whole frame even
    // though it was already let go.
    EXPECT_TRUE(in().GetKey("escape"));
    EXPECT_FALSE(in().GetKeyUp("Escape"));
    Frame();
    EXPECT_FALSE(in().GetKeyDown("Escape"));
    EXPECT_TRUE(in().GetKeyUp("Escape"));
    EXPECT_FALSE(in().GetKey("Escape"));
    in().Feed(KeyEvent{"Return", true});
    in().Feed(KeyEvent{"Return", true});  // auto-repeat
    Frame();
    // The second frame matters: a repeat wrongly queued as a new press would show up here as
    // another key down.
    Frame();
    EXPECT_TRUE(in().GetKey("Return"));
    EXPECT_FALSE(in().GetKeyDown("Return"));
}

TEST_F(InputTest, AxesFollowTheWindowScale) {
    in().SetScreenSize(540, 960);  // half the reference canvas
    Ptr(Type::Down, 0, {0, 0});
    Frame();
    Ptr(Type::Move, 0, {15, 0});
    Frame();
    // The window is half as wide as the canvas, so 15 * 2 = 30, and 30 * 0.1 = 3.
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse X"), 3.0f);  // 15 pixels = 30 reference pixels
    // An unknown axis name reads as 0.
    EXPECT_FLOAT_EQ(in().GetAxis("Nonsense"), 0.0f);
}

// Needs at least two listed touches.
float Distance(const Input& in) {
    return glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
}
// Rebuilds the gap of the frame before by taking each delta off its position, so one frame is
// enough to tell spreading from closing.
float PrevDistance(const Input& in) {
    const Touch& a = in.GetTouch(0);
    const Touch& b = in.GetTouch(1);
    return glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
}

TEST_F(InputTest, WheelMakesATwoFingerPinchAroundThePointer) {
    struct Case {
        float delta;
        bool spread;
    } cases[] = {{1.0f, true}, {-1.0f, false}, {3.0f, true}};
    for (const Case& k : cases) {
        in().Feed(WheelEvent{k.delta, {400, 800}});
        Frame();
        // The scroll value is readable in the same frame as the wheel event, while the pinch only
        // starts to move one frame later.
        EXPECT_FLOAT_EQ(in().mouseScrollDelta().y, k.delta);
        ASSERT_EQ(in().touchCount(), 2);
        EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
        EXPECT_TRUE(in().GetTouch(0).synthetic);
        EXPECT_FALSE(in().GetMouseButton(0));  // a pinch stand-in is not a press
        glm::vec2 mid = (in().GetTouch(0).position + in().GetTouch(1).position) * 0.5f;
        EXPECT_EQ(mid, glm::vec2(400, 800));
        Frame();
        ASSERT_EQ(in().touchCount(), 2);
        EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(Distance(in()) > PrevDistance(in()), k.spread) << k.delta;
        // The gap changes by 24 pixels per unit of wheel: a delta of 3 gives 72.
        EXPECT_NEAR(std::abs(Distance(in()) - PrevDistance(in())), 24.0f * std::abs(k.delta), 1e-3f);
        // Lets the pinch run out, so the next row starts with no touches.
        for (int f = 0; f < 4; ++f) Frame();
        EXPECT_EQ(in().touchCount(), 0);
    }
}

TEST_F(InputTest, WheelPinchKeepsClosingWithoutCrossing) {
    // Sixty closing steps of 24 pixels would be 1440 in one go, far enough to test that the
    // fingers do not pass each other.
    for (int i = 0; i < 60; ++i) {
        in().Feed(WheelEvent{-1.0f, {400, 800}});
        Frame();
        // Only moving frames are compared, since a pair that has just begun has no earlier gap to
        // close from.
        if (in().touchCount() == 2 && in().GetTouch(0).phase == TouchPhase::Moved) {
            EXPECT_LT(Distance(in()), PrevDistance(in())) << "frame " << i;
            // The first touch must stay on the left; crossing would turn closing into spreading.
            EXPECT_LT(in().GetTouch(0).position.x, in().GetTouch(1).position.x);
        }
    }
}

TEST_F(InputTest, CtrlDragMirrorsASecondFinger) {
    // Ctrl and the press arrive in the same frame, and the second finger still begins together
    // with the first.
    in().Feed(KeyEvent{"Left Ctrl", true});
    Ptr(Type::Down, 0, {500, 1000});
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_EQ(in().GetTouch(1).fingerId, Input::kMirrorFingerId);
    EXPECT_EQ(in().GetTouch(1).phase, TouchPhase::Began);
    float d0 = Distance(in());
    EXPECT_GT(d0, 0);
    Ptr(Type::Move, 0, {500, 1040});  // drag up: spread
    Frame();
    EXPECT_GT(Distance(in()), PrevDistance(in()));
    // The mirror finger moves by the opposite amount, 40 up against 40 down, so the middle of the
    // pair stays where it was.
    EXPECT_EQ(in().GetTouch(1).deltaPosition, glm::vec2(0, -40));
    Ptr(Type::Move, 0, {500, 1000});  // back down: close
    Frame();
    EXPECT_LT(Distance(in()), PrevDistance(in()));
    in().Feed(KeyEvent{"Left Ctrl", false});
    // Letting go of Ctrl lifts only the mirror finger. It is listed once more as Ended while the
    // real finger stays down.
    Frame();
    EXPECT_EQ(PhaseOf(Input::kMirrorFingerId), TouchPhase::Ended);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(in().touchCount(), 1);
}

}  // namespace
}  // namespace engine
