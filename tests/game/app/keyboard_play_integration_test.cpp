// Keyboard play in the real game scene: keys go in through the input subsystem as the
// window's do, and each does what its button does, only where that button could be tapped.
#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "game/app/keyboard_play.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/gameplay/session_scene.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

const std::string kPlay = ScreensScene::kHud + "/GroupUIPlay";

// Play: just opened (auto-fill still cooling down); Ready: the cooldown over, zoomed in.
enum class Screen { Catalogue, List, Play, Ready, Paused, Tips, Won };

// What a player can tell about the game after a key.
struct Snapshot {
    bool categories = false, list = false, session = false, paused = false, tips = false, won = false;
    // Stays -1 when no bucket is selected or no session is open.
    int selectedColour = -1;
    std::vector<int> barColours;  // the shown buckets' colours from left to right
    bool autoFill = false;
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 0;
};

// Marks an expectation as open. It differs from the -1 that stands for no selection, so a case can
// still demand that nothing is selected.
constexpr int kAnyColour = -2;

// One row of the key table. The effect is applied to the snapshot taken before the key, which
// turns it into the expected one, so a row names just what changes and the rest must stay as it
// was.
struct KeyCase {
    const char* name;
    Screen screen;
    const char* key;
    double holdSeconds;  // 0: pressed and let go
    // The change the key should make; none: nothing changes.
    std::function<void(Snapshot&)> effect;
};

class KeyboardPlayTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // Kept apart from the constructor so that the test builds the scene in its own body, before
    // GoTo walks to the screen the case asks for.
    void Build() {
        // One part with three colours, so buckets can be told apart, and a second part.
        ScreensContent content{{{TC::Vehicle, {TM::Car}}}};
        content.templates[TM::Car] =
            MakeGridModel("Car", {GridPart{{{1, 2, 3, 1, 2, 3}, {1, 2, 3, 1, 2, 3}}}, GridPart{{{4, 4}}}});
        scene = std::make_unique<ScreensScene>(std::move(content));
    }
    // The half second after play begins lets the opening settle before the first snapshot, which
    // must differ from the second by the key alone.
    void Open() {
        scene->OpenFromCatalogue(TC::Vehicle, TM::Car);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    // Starts from the catalogue of a newly built scene and reaches the other screens mostly by the
    // taps a player would make.
    void GoTo(Screen s) {
        switch (s) {
            case Screen::Catalogue: return;
            case Screen::List: return scene->Tap(ScreensScene::kCategories + "/Vehicle");
            case Screen::Play: return Open();
            case Screen::Ready:
                Open();
                // The cooldown is read from the button itself, so the wait follows its setting;
                // the extra half second puts the key clearly past its end.
                scene->Run(ButtonCooldownSeconds() + 0.5);
                // Set by hand so that there is room to zoom out. Just after opening the view is
                // already at its widest, which the case for minus on the Play screen relies on.
                scene->objects.camera->fieldOfView = 30.0f;
                return;
            case Screen::Paused: Open(); return scene->Tap(kPlay + "/BtnPause");
            case Screen::Tips: Open(); return scene->Tap(kPlay + "/BtnTips");
            case Screen::Won:
                Open();
                ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
                return;
        }
    }
    float ButtonCooldownSeconds() { return scene->objects.autoFillOn->cooldownTime; }
    // The frame between press and release lets the game see the key down even when the hold is 0.
    // A held key is therefore down for one frame more than holdSeconds, which the tolerance on
    // turning has to absorb.
    void Key(const std::string& name, double holdSeconds) {
        auto& input = scene->world.Get<engine::Input>();
        input.Feed(engine::KeyEvent{name, true});
        scene->Frame();
        if (holdSeconds > 0) scene->Run(holdSeconds);
        input.Feed(engine::KeyEvent{name, false});
        scene->Frame();
        scene->Settle();
    }
    // Sorts by position on the screen, since the order in the bar's list need not be what the
    // player sees. Buckets at x 300, 100 and 200 with colours 3, 1 and 2 give 1, 2, 3.
    std::vector<int> BarColours() {
        std::vector<std::pair<float, int>> seen;
        for (const auto& h : scene->objects.bucketBar->ColorBucket) {
            ItemColorBucket* b = h.Get();
            // Skips empty handles and hidden buckets, so the positions count just what can be seen
            // and at(1) is the second visible bucket.
            if (!b || !b->gameObject().activeInHierarchy()) continue;
            seen.push_back({scene->ScreenCenter(b->gameObject().Path()).x, b->Number});
        }
        std::sort(seen.begin(), seen.end());
        std::vector<int> out;
        for (const auto& [x, number] : seen) out.push_back(number);
        return out;
    }
    // Taken once before and once after the key. Without an active session the play fields keep
    // their defaults, so nothing is read from a session that is not on.
    Snapshot Take() {
        Snapshot s;
        s.categories = scene->Shown("Canvas/PopupChooseModel/CatergoryScreen/UI");
        s.list = scene->Shown("Canvas/PopupChooseModel/ListModel/UI");
        GamePlayController& session = scene->session();
        s.session = session.gameObject().activeInHierarchy();
        s.paused = scene->Shown(ScreensScene::kHud + "/PausePanel");
        s.tips = scene->Shown(ScreensScene::kHud + "/PopupTuT");
        s.won = scene->Shown(ScreensScene::kHud + "/GroupShowWin");
        if (s.session) {
            if (ItemColorBucket* b = session.SelectedBucket()) s.selectedColour = b->Number;
            s.barColours = BarColours();
            s.autoFill = session.isTest();
            // Without a model the rotation stays at identity, so the turn between two such
            // snapshots is zero.
            if (ModelController* m = session.model.Get()) s.rotation = m->transform().rotation();
        }
        s.fieldOfView = scene->objects.camera->fieldOfView;
        return s;
    }

    std::unique_ptr<ScreensScene> scene;
};

// The test library finds this by the argument's namespace and prints the case's name on a failure,
// in place of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The angle of the single turn that leads from a to b. The abs is needed because q and -q are the
// same rotation, and the min because rounding can push the product above 1, where acos gives NaN.
// For a quarter turn the product is about 0.707, whose acos is 45 degrees, doubled to 90.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_P(KeyboardPlayTest, DoesWhatItsButtonDoesOnlyWhereTheButtonWorks) {
    const KeyCase& c = GetParam();
    Build();
    GoTo(c.screen);
    // A failed ASSERT in GoTo returns from that helper alone, so the test has to stop here itself
    // or it would press the key on the wrong screen.
    if (HasFatalFailure()) return;
    const Snapshot before = Take();
    Key(c.key, c.holdSeconds);
    const Snapshot after = Take();
    Snapshot want = before;
    // With no effect the expectation stays equal to the snapshot before the key, which is how the
    // cases that do nothing are checked.
    if (c.effect) c.effect(want);

    EXPECT_EQ(after.categories, want.categories);
    EXPECT_EQ(after.list, want.list);
    EXPECT_EQ(after.session, want.session);
    EXPECT_EQ(after.paused, want.paused);
    EXPECT_EQ(after.tips, want.tips);
    EXPECT_EQ(after.won, want.won);
    // When the key should have left the session, the play fields of the second snapshot are
    // defaults and there is nothing to compare.
    if (!want.session) return;
    // Auto-fill moves the selection on by itself.
    if (want.selectedColour != kAnyColour) EXPECT_EQ(after.selectedColour, want.selectedColour);
    // The turn checked next is compared by size alone: a case without turning expects 0 degrees
    // and one with half a second expects 45, each to within 6.
    EXPECT_EQ(after.autoFill, want.autoFill);
    // Turning and zooming are checked as "moved by about this much" / "narrowed".
    EXPECT_NEAR(DegreesBetween(after.rotation, before.rotation), DegreesBetween(want.rotation, before.rotation), 6.0f);
    // The expected view gives the direction of the zoom only, so the check asks for a change of
    // more than half a degree that way, however far one press goes.
    if (want.fieldOfView < before.fieldOfView) {
        EXPECT_LT(after.fieldOfView, before.fieldOfView - 0.5f);
    } else if (want.fieldOfView > before.fieldOfView) {
        EXPECT_GT(after.fieldOfView, before.fieldOfView + 0.5f);
    } else {
        // With no zoom expected the view must not have moved, so no margin is given.
        EXPECT_FLOAT_EQ(after.fieldOfView, before.fieldOfView);
    }
}

// A quarter turn's half: an arrow held for half a second at 90 degrees a second.
void TurnedByHalfASecond(Snapshot& s) {
    // Half a second comes to 45 degrees. As the test compares the size of the turn and not its
    // direction, the left arrow and D can share this effect.
    s.rotation = s.rotation * glm::angleAxis(glm::radians(KeyboardPlay::kTurnDegreesPerSecond * 0.5f), glm::vec3(0, 1, 0));
}
// The 1 is a mark for "narrower" and not the real step, so the same effect serves a short press
// and a held key.
void ZoomedIn(Snapshot& s) { s.fieldOfView -= 1; }
void ZoomedOut(Snapshot& s) { s.fieldOfView += 1; }

// Keys are tried both where their button works and where a panel covers it or the screen lacks it.
// The bucket cases take the colour from the snapshot with at(), so they follow the bar's order and
// fail loudly if it holds too few buckets.
const KeyCase kCases[] = {
    // Esc is back, from wherever back leads, and nothing on the catalogue.
    {"EscOnTheCatalogue", Screen::Catalogue, "Escape", 0, nullptr},
    {"EscOnTheList", Screen::List, "Escape", 0, [](Snapshot& s) { s.list = false, s.categories = true; }},
    {"EscInPlay", Screen::Play, "Escape", 0, [](Snapshot& s) { s.session = false, s.list = true; }},
    {"EscOnThePausePanel", Screen::Paused, "Escape", 0, [](Snapshot& s) { s.paused = false; }},
    {"EscOnTheTips", Screen::Tips, "Escape", 0, [](Snapshot& s) { s.tips = false; }},
    {"EscOnTheWonModel", Screen::Won, "Escape", 0, [](Snapshot& s) { s.session = false, s.won = false, s.list = true; }},
    // Buckets in bar order: as the player sees them, from the left.
    {"OnePicksTheFirstBucket", Screen::Play, "1", 0, [](Snapshot& s) { s.selectedColour = s.barColours.at(0); }},
    {"KeypadTwoPicksTheSecond", Screen::Play, "Keypad 2", 0, [](Snapshot& s) { s.selectedColour = s.barColours.at(1); }},
    {"NineWithThreeBucketsDoesNothing", Screen::Play, "9", 0, nullptr},
    {"TwoUnderThePausePanelDoesNothing", Screen::Paused, "2", 0, nullptr},
    {"TwoOnTheListDoesNothing", Screen::List, "2", 0, nullptr},
    // Pause and resume.
    {"SpacePauses", Screen::Play, "Space", 0, [](Snapshot& s) { s.paused = true; }},
    {"PPauses", Screen::Play, "P", 0, [](Snapshot& s) { s.paused = true; }},
    {"SpaceResumes", Screen::Paused, "Space", 0, [](Snapshot& s) { s.paused = false; }},
    {"SpaceUnderTheTipsDoesNothing", Screen::Tips, "Space", 0, nullptr},
    // Auto-fill.
    {"FWhileAutoFillCoolsDownDoesNothing", Screen::Play, "F", 0, nullptr},
    {"FSwitchesAutoFillOn", Screen::Ready, "F", 0, [](Snapshot& s) { s.autoFill = true, s.selectedColour = kAnyColour; }},
    {"FUnderThePausePanelDoesNothing", Screen::Paused, "F", 0, nullptr},
    // Turning and zooming.
    {"LeftTurns", Screen::Play, "Left", 0.5, TurnedByHalfASecond},
    {"DTurns", Screen::Play, "D", 0.5, TurnedByHalfASecond},
    {"UpUnderTheTipsDoesNothing", Screen::Tips, "Up", 0.5, nullptr},
    {"PlusZoomsIn", Screen::Play, "=", 0, ZoomedIn},
    {"MinusZoomsOut", Screen::Ready, "-", 0, ZoomedOut},
    {"MinusHeldZoomsOutFurther", Screen::Ready, "Keypad -", 0.5, ZoomedOut},
    {"MinusAtTheWidestDoesNothing", Screen::Play, "-", 0, nullptr},
    // Keys no button answers to.
    {"QDoesNothing", Screen::Play, "Q", 0, nullptr},
};

// The case names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardPlayTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Plays one model from opening to the won screen in a single scene, so each key meets the state
// the earlier ones left, which the table's fresh scenes do not cover.
TEST(KeyboardPlayToTheEnd, PicksTurnsZoomsAutoFillsAndLeavesTheWonModel) {
    ScreensContent content{{{TC::Vehicle, {TM::Car}}}};
    content.templates[TM::Car] = MakeGridModel("Car", {GridPart{{{1, 2, 1, 2}}}, GridPart{{{3, 3, 4}}}});
    ScreensScene scene(std::move(content));
    auto& input = scene.world.Get<engine::Input>();
    // Feeds a press, at least one frame and a release, then lets the screen settle, so the keys
    // cannot run into each other.
    auto key = [&](const char* name, double hold = 0) {
        input.Feed(engine::KeyEvent{name, true});
        scene.Frame();
        scene.Run(hold);
        input.Feed(engine::KeyEvent{name, false});
        scene.Settle();
    };
    scene.OpenFromCatalogue(TC::Vehicle, TM::Car);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.session().isIsPlay; }, 2));
    key("2");
    key("Right", 0.3);
    key("=");
    key("R");
    // Auto-fill ignores the key while it cools down, so the full cooldown is waited out before F.
    scene.Run(scene.objects.autoFillOn->cooldownTime);
    key("F");
    // Checked before the long wait, so an F that did nothing fails here and not after a minute of
    // game time.
    ASSERT_TRUE(scene.session().isTest());
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
    key("Escape");
    EXPECT_FALSE(scene.session().gameObject().activeInHierarchy());
    PrefabItemModel* tile = scene.Tile(TM::Car);
    ASSERT_TRUE(tile);
    // Leaving by the key must still leave the win recorded: the model's tile in the list shows it
    // as done.
    EXPECT_TRUE(tile->doneShown());
    // Back on the list, Esc leaves it; on the catalogue it does nothing more.
    key("Escape");
    EXPECT_TRUE(scene.Shown("Canvas/PopupChooseModel/CatergoryScreen/UI"));
    key("Escape");
    // The second Escape finds nothing to go back to, and the catalogue must stay up.
    EXPECT_TRUE(scene.Shown("Canvas/PopupChooseModel/CatergoryScreen/UI"));
}

}  // namespace
}  // namespace game::test
