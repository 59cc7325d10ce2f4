// Touch colouring in the real game scene with fingers fed to the input subsystem: taps, holds
// and drags, touches that belong to other controls, and many fingers in any order.
#include <algorithm>
#include <random>
#include <set>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "game/services/services.h"
#include "game/view/rotate_with_mouse.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// One part facing the camera, 3 rows of 5: colour 1 at ids 0, 2, 4, 6, 8, 10, 12, 14;
// colour 2 in between.
ModelTemplate Checkerboard() {
    return MakeGridModel("Car", {GridPart{{{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 2, 1, 2, 1}}}, GridPart{{{3, 3}}}});
}

class TouchColouring : public ::testing::Test {
protected:
    TouchColouring() {
        scene.Open(TypeModel::Car);
        scene.Run(1.0);  // the first part has dropped into place
    }
    void Frame() { scene.world.Tick(SessionScene::kStep); }
    void Tap(glm::vec2 at) {
        scene.Down(0, at);
        Frame();
        scene.Up(0, at);
        Frame();
    }
    // One finger down at `from`, slid to `to` over 40 frames, and lifted there.
    void Slide(glm::vec2 from, glm::vec2 to) {
        scene.Down(0, from);
        Frame();
        for (int i = 1; i <= 40; ++i) {
            scene.Move(0, from + (to - from) * (float(i) / 40.0f));
            Frame();
        }
        scene.Up(0, to);
    }
    // A point on the input area with no marble under it.
    glm::vec2 Empty() const { return {100.0f, 1800.0f}; }

    SessionScene scene{{{TypeModel::Car, Checkerboard()}}};
};

TEST_F(TouchColouring, ATapOnAMarbleOfTheSelectedColourColoursExactlyThatMarble) {
    ASSERT_EQ(scene.session().SelectedBucket()->Number, 1);
    Tap(scene.ScreenOf(0, 6));
    scene.Run(1.0);
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{6}));
    EXPECT_EQ(scene.Coloured(0), 1);
    EXPECT_EQ(scene.objects.bucketBar->Bucket(1)->Quantity, 7);
}

TEST_F(TouchColouring, ATapOffTheMarblesOrOnAnotherColourThrowsAtTheNextOfTheSelectedColour) {
    Tap(Empty());
    scene.Run(0.2);
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{0}));
    Tap(scene.ScreenOf(0, 1));  // colour 2
    scene.Run(1.0);
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(scene.Coloured(0), 2);
}

TEST_F(TouchColouring, HoldingOffTheMarblesThrowsAtThemOneAfterAnother) {
    scene.Down(0, Empty());
    scene.Run(0.45);
    EXPECT_TRUE(scene.ClaimedIds(0).empty());  // the hold needs half a second
    scene.Run(0.2);
    const std::vector<int> held = scene.ClaimedIds(0);
    EXPECT_GE(held.size(), 3u);
    EXPECT_LT(held.size(), 8u);
    // In the part's order, all of the selected colour (1: the even ids).
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i], int(2 * i));
    scene.Up(0, Empty());
    scene.Run(0.5);
    const size_t released = scene.ClaimedIds(0).size();
    scene.Run(1.0);
    EXPECT_EQ(scene.ClaimedIds(0).size(), released);
}

TEST_F(TouchColouring, ADragAcrossTheModelColoursOnlyTheSelectedColour) {
    const glm::vec2 from = scene.ScreenOf(0, 5);
    const glm::vec2 to = scene.ScreenOf(0, 9);
    Slide(from, to);
    scene.Run(1.0);
    std::vector<int> claimed = scene.ClaimedIds(0);
    ASSERT_FALSE(claimed.empty());
    PartTheModel& part = *scene.model().Part(0);
    for (int id : claimed) EXPECT_EQ(part.MarblesList[size_t(id)].Number, 1) << id;
    EXPECT_EQ(scene.Coloured(0), int(claimed.size()));
}

TEST_F(TouchColouring, AOneFingerTurnLongerThanTheHoldTimeColoursNothing) {
    const glm::vec2 from = Empty();
    scene.Down(0, from);
    Frame();
    // One second of turning, well past the hold time, over no marble.
    for (int i = 1; i <= 60; ++i) {
        scene.Move(0, from + glm::vec2(4.0f * float(i), 0.0f));
        Frame();
    }
    scene.Up(0, from + glm::vec2(240.0f, 0.0f));
    scene.Run(1.0);
    EXPECT_TRUE(scene.ClaimedIds(0).empty());
}

TEST_F(TouchColouring, ATapOnAHighlightedMarbleMovesTheTutorialOn) {
    auto& s = scene.session();
    auto shown = [&](engine::ObjectId id) { return scene.world.Resolve(id)->activeSelf(); };
    ASSERT_TRUE(shown(s.tut_Hand_Click));
    Tap(scene.ScreenOf(0, 6));
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{6}));
    EXPECT_FALSE(shown(s.tut_Hand_Click));
    EXPECT_TRUE(shown(s.tut_Hand_Rotate));
}

TEST_F(TouchColouring, AFingerThatWentDownOnAnotherControlColoursNothing) {
    // An element over the model, as a popup's backdrop or a button would be.
    engine::GameObject& cover = engine::CreateUiObject(scene.world, "Cover", scene.objects.inputArea->transform().parent());
    engine::RectTransform::Of(cover).Stretch();
    cover.AddComponent<engine::Image>();
    const glm::vec2 at = scene.ScreenOf(0, 6);
    scene.Down(0, at);
    scene.Run(1.0);  // held on a marble of the colour, past the hold time
    scene.Up(0, at);
    scene.Run(1.0);
    EXPECT_TRUE(scene.ClaimedIds(0).empty());
    cover.SetActive(false);
    Tap(at);
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{6})) << "the same tap with the cover gone";
}

TEST_F(TouchColouring, TwoFingersColourNothingByTouch) {
    scene.Down(0, scene.ScreenOf(0, 6));
    scene.Down(1, scene.ScreenOf(0, 8));
    scene.Run(1.0);
    EXPECT_TRUE(scene.ClaimedIds(0).empty());
    scene.Up(1, scene.ScreenOf(0, 8));
    scene.Up(0, scene.ScreenOf(0, 6));
    scene.Run(0.5);
}

TEST_F(TouchColouring, ATapThenADragWalkThePlayerThroughTheTutorial) {
    auto& s = scene.session();
    auto shown = [&](engine::ObjectId id) { return scene.world.Resolve(id)->activeSelf(); };
    ASSERT_TRUE(shown(s.tut_Hand_Click));
    Tap(Empty());
    EXPECT_FALSE(shown(s.tut_Hand_Click));
    EXPECT_TRUE(shown(s.tut_Hand_Rotate));
    scene.Down(0, Empty());
    Frame();
    for (int i = 1; i <= 10; ++i) {
        scene.Move(0, Empty() + glm::vec2(10.0f * float(i), 0.0f));
        Frame();
    }
    scene.Up(0, Empty() + glm::vec2(100.0f, 0.0f));
    Frame();
    EXPECT_FALSE(shown(s.tut_Hand_Rotate));
    EXPECT_TRUE(s.TutorialDone());
}

// Counts the haptics played; haptics are on.
class CountedHaptics : public NullSessionFeedback {
public:
    bool isVibrationOn() const override { return true; }
    void PlayHaptic(HapticPreset preset) override { played.push_back(preset); }
    std::vector<HapticPreset> played;
};

// Online unless told otherwise, and nothing to show.
class SwitchableNetwork : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    bool CheckInternet() const override { return online; }
    bool online = true;
};

TEST_F(TouchColouring, OneHapticPerTouchHoweverManyMarblesTheFingerCrosses) {
    CountedHaptics haptics;
    Services::Of(scene.world).feedbackSlot().Install(&haptics);
    scene.session().RotateWithMouse->isPause = true;  // the model stays put under the finger
    // Along the middle row (ids 5..9): colour 1 at 6 and 8, colour 2 between.
    const glm::vec2 from = scene.ScreenOf(0, 5);
    const glm::vec2 to = scene.ScreenOf(0, 9);
    Slide(from, to);
    Frame();
    ASSERT_GE(scene.ClaimedIds(0).size(), 2u);
    EXPECT_EQ(haptics.played, (std::vector<HapticPreset>{HapticPreset::MediumImpact}));
    Tap(scene.ScreenOf(0, 12));
    EXPECT_EQ(haptics.played.size(), 2u) << "a new touch plays its own";
    Services::Of(scene.world).feedbackSlot().Install(nullptr);
}

// While the session may not colour, a finger held on a marble of the selected colour leaves
// it alone; the same finger colours it on the first frame it may.
TEST_F(TouchColouring, AHeldFingerColoursNothingWhileTheSessionMayNotColour) {
    SwitchableNetwork network{Services::Of(scene.world).nextFrame()};
    Services::Of(scene.world).adsSlot().Install(&network);
    auto& s = scene.session();
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const std::vector<Case> cases = {
        {"paused", [&](bool on) { s.isPause = on; }},
        {"next-model popup open", [&](bool on) { s.isPopupNext = on; }},
        {"auto-fill mode", [&](bool on) { s.SetIsTest(on); }},
        {"offline", [&](bool on) { network.online = !on; }},
    };
    auto claimed = [&](int id) {
        const std::vector<int> ids = scene.ClaimedIds(0);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    scene.session().RotateWithMouse->isPause = true;  // the model stays put under the finger
    int target = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The press begins off the model (a press lifts the session's lock), then slides on.
        scene.Down(0, Empty());
        Frame();
        scene.Move(0, scene.ScreenOf(0, target));
        for (int frame = 0; frame < 5; ++frame) {
            c.set(true);
            Frame();
        }
        EXPECT_FALSE(claimed(target));
        c.set(false);
        Frame();
        EXPECT_TRUE(claimed(target));
        scene.Up(0, scene.ScreenOf(0, target));
        scene.Run(0.6);
        target += 2;
    }
    Services::Of(scene.world).adsSlot().Install(nullptr);
}

// Fingers added, moved, lifted and cancelled in any order: every marble claimed is coloured
// exactly once, the record lists each once, and the bucket counts what is left.
TEST_F(TouchColouring, ManyFingersInAnyOrderNeverLoseOrRepeatAMarble) {
    std::mt19937 rng(7);
    std::set<int> down;
    const std::vector<glm::vec2> spots = {scene.ScreenOf(0, 0), scene.ScreenOf(0, 6), scene.ScreenOf(0, 7),
                                          scene.ScreenOf(0, 12), Empty(), {540, 960}};
    auto spot = [&] { return spots[rng() % spots.size()] + glm::vec2(float(rng() % 7) - 3, float(rng() % 7) - 3); };
    for (int frame = 0; frame < 1500; ++frame) {
        const int finger = int(rng() % 4);
        switch (rng() % 6) {
            case 0:
            case 1:
                if (!down.count(finger)) {
                    scene.Down(finger, spot());
                    down.insert(finger);
                }
                break;
            case 2:
                if (down.count(finger)) scene.Move(finger, spot());
                break;
            case 3:
                if (down.count(finger)) {
                    scene.Up(finger, spot());
                    down.erase(finger);
                }
                break;
            case 4:
                if (down.count(finger)) {
                    scene.Cancel(finger, spot());
                    down.erase(finger);
                }
                break;
            default:
                break;
        }
        Frame();
    }
    for (int f : down) scene.Up(f, Empty());
    scene.Run(2.0);

    auto& s = scene.session();
    EXPECT_EQ(s.FallingMarblesInFlight(), 0);
    int claimedTotal = 0;
    for (int p = 0; p < scene.model().PartCount(); ++p) {
        PartTheModel& part = *scene.model().Part(p);
        const std::vector<int> claimed = scene.ClaimedIds(p);
        EXPECT_EQ(scene.Coloured(p), int(claimed.size())) << "part " << p;
        for (const Marbles& m : part.MarblesList)
            if (m.isFillColor) EXPECT_EQ(m.material(), part.looks().Colour(m.Number));
        const auto& ids = part._data.listIdMarblesFillColor;
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), std::set<int>(claimed.begin(), claimed.end()));
        claimedTotal += int(ids.size());
    }
    EXPECT_GT(claimedTotal, 0);
    PartTheModel* current = s.CurrentPart();
    ASSERT_NE(current, nullptr);
    for (auto& h : scene.objects.bucketBar->ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (!b || b->Quantity == 0) continue;
        int left = 0;
        for (const Marbles& m : current->MarblesList) left += (!m.isFillColor && m.Number == b->Number) ? 1 : 0;
        EXPECT_EQ(b->Quantity, left) << "colour " << b->Number;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Lifting the finger ends a hold, whichever frame of a fill step it comes in: the tap after it
// colours one marble and no more.
TEST(TouchHold, ATapAfterAHoldColoursExactlyOneMarble) {
    std::vector<int> row(20, 1);
    SessionScene scene{{{TypeModel::Car, MakeGridModel("Car", {GridPart{{row, row, row, row}}, GridPart{{{3}}}})}}};
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    const glm::vec2 empty{100.0f, 1800.0f};
    for (int extraFrames = 0; extraFrames < 6; ++extraFrames) {
        scene.Down(0, empty);
        scene.Run(0.55 + extraFrames * SessionScene::kStep);
        scene.Up(0, empty);
        scene.Run(0.5);
        const size_t afterHold = scene.ClaimedIds(0).size();
        ASSERT_GT(afterHold, 0u) << "the hold filled";
        scene.Down(0, empty);
        scene.world.Tick(SessionScene::kStep);
        scene.Up(0, empty);
        scene.Run(0.5);
        EXPECT_EQ(scene.ClaimedIds(0).size(), afterHold + 1) << "hold of 0.55 s + " << extraFrames << " frames";
    }
}

}  // namespace
}  // namespace game::test
