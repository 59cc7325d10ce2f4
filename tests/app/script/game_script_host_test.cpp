/*
 * Runs short scripts through the real runner and GameScriptHost on a headless platform and checks
 * what game components then see. A script's text is parsed, the runner drives the host, the host
 * feeds the engine's input, and a probe component in the same world records that input once per
 * Update. The fixtures build on one another: a bare world with the probe, then a canvas with
 * buttons, then a list that scrolls. Tests compare the outcome's exit code and message with the
 * recorded frames and clicks. Script points lie on a 1080x1920 canvas with y down, recorded
 * positions in pixels with y up.
 */
#include "app/script/game_script_host.h"

#include <gtest/gtest.h>

#include "app/script/script_parser.h"
#include "app/script/script_runner.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace app::script {
namespace {

// What a game component sees of the input each frame.
class InputProbe : public engine::Component {
public:
    struct Seen {
        int touches = 0;
        bool down = false, held = false, up = false;
        glm::vec2 mouse{0.0f};
        float pinchSpan = 0;
        bool escapeDown = false;
    };
    std::vector<Seen> frames;

protected:
    void Update() override {
        auto& in = world().Get<engine::Input>();
        Seen s;
        s.touches = in.touchCount();
        s.down = in.GetMouseButtonDown(0);
        s.held = in.GetMouseButton(0);
        s.up = in.GetMouseButtonUp(0);
        s.mouse = in.mousePosition();
        // GetTouch(1) needs a second finger, so the span is taken with exactly two touches down
        // and stays 0 otherwise.
        if (in.touchCount() == 2) s.pinchSpan = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
        s.escapeDown = in.GetKeyDown("Escape");
        frames.push_back(s);
    }
};

// The runner's gestures reach game components through the engine's input, at the canvas
// pixels of the platform (a 540x960 canvas here: half the reference size).
class GameScriptHostTest : public ::testing::Test {
protected:
    GameScriptHostTest() { probe_ = &world_.CreateObject("probe").AddComponent<InputProbe>(); }
    RunOutcome Run(const char* text) { return runner_.Run(ParseScript(text).script); }

    engine::World world_;
    engine::HeadlessPlatform platform_{540, 960};
    GameScriptHost host_{world_, platform_, false};
    ScriptRunner runner_{host_, nullptr};
    InputProbe* probe_;
};

TEST_F(GameScriptHostTest, ATapIsSeenAsPressThenRelease) {
    ASSERT_EQ(Run("tap 108 192").exitCode, kExitOk);
    // One frame sees the finger go down and the next its release. This has to be an ASSERT,
    // because the lines below index both entries.
    ASSERT_EQ(probe_->frames.size(), 2u);
    EXPECT_TRUE(probe_->frames[0].down);
    EXPECT_EQ(probe_->frames[0].touches, 1);
    // x is 108 * 540 / 1080 = 54. y is 960 - 192 * 960 / 1920 = 864, as script points count down
    // from the top and pixels up from the bottom.
    EXPECT_EQ(probe_->frames[0].mouse, glm::vec2(54, 864));  // top left area, y up
    EXPECT_TRUE(probe_->frames[1].up);
    EXPECT_FALSE(probe_->frames[1].held);
}

TEST_F(GameScriptHostTest, APinchIsTwoFingersMovingApart) {
    ASSERT_EQ(Run("pinch 2 0.5").exitCode, kExitOk);
    float first = 0, last = 0;
    for (auto& f : probe_->frames) {
        // Frames without both fingers have a span of 0 and would spoil the ratio. A first of 0
        // means that none has been found yet.
        if (f.touches != 2) continue;
        if (first == 0) first = f.pinchSpan;
        last = f.pinchSpan;
    }
    ASSERT_GT(first, 0);
    EXPECT_NEAR(last / first, 2.0f, 1e-3f);
}

TEST_F(GameScriptHostTest, KeysAndCanvasSizeReachTheInput) {
    ASSERT_EQ(Run("key Escape").exitCode, kExitOk);
    ASSERT_EQ(probe_->frames.size(), 2u);
    EXPECT_TRUE(probe_->frames[0].escapeDown);
    EXPECT_EQ(world_.Get<engine::Input>().screenSize(), glm::vec2(540, 960));
}

TEST_F(GameScriptHostTest, HeadlessHasNoScreenshot) {
    std::string error;
    EXPECT_FALSE(host_.Screenshot("x.png", error));
    EXPECT_NE(error.find("window"), std::string::npos);
}

// `press` taps a button's centre through the input, like a finger, and fails clearly when a
// player could not press it.
class PressTest : public GameScriptHostTest {
protected:
    PressTest() {
        // Called for its effect: Get makes the event system, which has to be in the world for
        // touches to become clicks.
        world_.Get<engine::EventSystem>();
        auto& canvasGo = engine::CreateUiObject(world_, "Canvas");
        canvasGo.AddComponent<engine::Canvas>();
        hud_ = &engine::CreateUiObject(world_, "Hud", &canvasGo.transform());
        hud_->GetComponent<engine::RectTransform>()->Stretch();
        back_ = &MakeButton("BtnBack", hud_, {100, 1800});
        MakeButton("BtnOff", hud_, {900, 1800}).SetInteractable(false);
        auto& hidden = engine::CreateUiObject(world_, "Popup", &canvasGo.transform());
        hidden.SetActive(false);
        MakeButton("BtnOk", &hidden, {540, 960});
        auto& label = engine::CreateUiObject(world_, "Label", &hud_->transform());
        label.GetComponent<engine::RectTransform>()->Place({0, 0}, {540, 100}, {100, 100});
        back_->onClick.ConnectForever([this] { ++clicks_; });
    }
    // Places the button by its lower left corner in canvas units, y up. The Image is what a touch
    // can hit; Cover blocks with nothing but an Image.
    engine::Button& MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 at) {
        auto& go = engine::CreateUiObject(world_, name, &parent->transform());
        go.GetComponent<engine::RectTransform>()->Place({0, 0}, at, {160, 120});
        go.AddComponent<engine::Image>();
        return go.AddComponent<engine::Button>();
    }
    // Added after the buttons as the last child of the Hud, so it lies in front of them; being
    // half transparent doesn't let touches through. Call it before Run.
    void Cover() {
        auto& cover = engine::CreateUiObject(world_, "Cover", &hud_->transform());
        cover.GetComponent<engine::RectTransform>()->Stretch();
        cover.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.5f});
    }

    engine::GameObject* hud_;
    engine::Button* back_;
    int clicks_ = 0;
};

TEST_F(PressTest, PressesTheButtonThroughTheInput) {
    ASSERT_EQ(Run("frames 1\npress Canvas/Hud/BtnBack").exitCode, kExitOk);
    EXPECT_EQ(clicks_, 1);
    // The finger went down at the button's centre: its corner at 100, 1800 plus half its
    // 160x120 size, in canvas units, on a half-size screen.
    bool sawDown = false;
    for (auto& f : probe_->frames) {
        if (f.down) {
            sawDown = true;
            // (100 + 160 / 2) / 2 = 90 and (1800 + 120 / 2) / 2 = 930, with no flip as layout and
            // pixels both count y up.
            EXPECT_EQ(f.mouse, glm::vec2(90, 930));
        }
    }
    EXPECT_TRUE(sawDown);
}

TEST_F(PressTest, SaysWhyAButtonCannotBePressed) {
    // A path that names nothing, or something that is no button, is a mistake in the script; a
    // real button that can't be used right now is a failed expectation. The two get different exit
    // codes.
    struct Case {
        const char* line;
        int exitCode;
        const char* messagePart;
    } cases[] = {
        {"press Canvas/Hud/BtnBak", kExitBadScript, "no such object; Canvas/Hud holds BtnBack, BtnOff, Label"},
        {"press Menu/Btn", kExitBadScript, "the scene's roots are probe, Canvas"},
        {"press Canvas/Popup/BtnOk", kExitExpectFailed, "not shown (Canvas/Popup is inactive)"},
        {"press Canvas/Hud/BtnOff", kExitExpectFailed, "not interactable"},
        {"press Canvas/Hud/Label", kExitBadScript, "not a button"},
    };
    for (auto& c : cases) {
        auto outcome = Run(c.line);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.line << ": " << outcome.message;
        EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << c.line << ": " << outcome.message;
    }
    EXPECT_EQ(clicks_, 0);
}

TEST_F(PressTest, ACoveredButtonIsNotPressed) {
    Cover();
    auto outcome = Run("frames 1\npress Canvas/Hud/BtnBack");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_NE(outcome.message.find("covered by Canvas/Hud/Cover"), std::string::npos) << outcome.message;
    EXPECT_EQ(clicks_, 0);
    // The single frame recorded is the one from frames 1: the refused press ran none.
    EXPECT_TRUE(probe_->frames.size() == 1 && !probe_->frames[0].down);  // no finger went down
}

// A list taller than its view: a press on an entry out of sight drags the list first, as a
// player would, and fails when the list cannot bring it into view.
class ScrolledPressTest : public PressTest {
protected:
    ScrolledPressTest() {
        auto& view = engine::CreateUiObject(world_, "List", &hud_->transform());
        view.GetComponent<engine::RectTransform>()->Place({0, 0}, {0, 200}, {1080, 1200});
        scroll_ = &view.AddComponent<engine::ScrollRect>();
        scroll_->horizontal = false;
        auto& viewport = engine::CreateUiObject(world_, "Viewport", &view.transform());
        viewport.GetComponent<engine::RectTransform>()->Stretch();
        viewport.AddComponent<engine::RectMask2D>();
        viewport.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
        auto& content = engine::CreateUiObject(world_, "Content", &viewport.transform());
        auto& crt = *content.GetComponent<engine::RectTransform>();
        // Anchored and pivoted at the top edge, so when the fitter gives the content its height it
        // grows downwards and Item0 stays at the top of the view.
        crt.SetAnchors({0, 1}, {1, 1});
        crt.SetPivot({0.5f, 1.0f});
        crt.SetSizeDelta({0, 0});
        content.AddComponent<engine::VerticalLayoutGroup>().spacing = 20;
        content.AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        // 20 entries of 200 with 19 gaps of 20 make 4380 units in a view of 1200. Item15 starts 15
        // * 220 = 3300 below the top, far out of sight.
        for (int i = 0; i < 20; ++i) {
            auto& item = engine::CreateUiObject(world_, "Item" + std::to_string(i), &content.transform());
            item.GetComponent<engine::RectTransform>()->SetSizeDelta({1080, 200});
            item.AddComponent<engine::Image>();
            item.AddComponent<engine::Button>().onClick.ConnectForever([this, i] { pressed_.push_back(i); });
        }
        scroll_->SetViewport(viewport.GetComponent<engine::RectTransform>());
        scroll_->SetContent(&crt);
    }
    engine::ScrollRect* scroll_;
    std::vector<int> pressed_;
};

TEST_F(ScrolledPressTest, ScrollsTheListToTheEntry) {
    // Going to Item15 pushes Item2 out at the top, so the second press has to scroll the other
    // way.
    ASSERT_EQ(Run("frames 1\npress Canvas/Hud/List/Viewport/Content/Item15\n"
                  "press Canvas/Hud/List/Viewport/Content/Item2").exitCode,
              kExitOk);
    EXPECT_EQ(pressed_, (std::vector<int>{15, 2}));
    // The list moved by drags: the first press needed fingers that moved.
    int moves = 0;
    // A plain tap adds nothing here: its first frame has down set and its second no longer has
    // held. Held without down means a finger that stayed on.
    for (auto& f : probe_->frames) moves += f.held && !f.down ? 1 : 0;
    EXPECT_GT(moves, 20);
}

TEST_F(ScrolledPressTest, AnEntryTheListCannotReachFails) {
    scroll_->vertical = false;  // the list no longer scrolls
    auto outcome = Run("frames 1\npress Canvas/Hud/List/Viewport/Content/Item15");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_NE(outcome.message.find("does not scroll it into view"), std::string::npos) << outcome.message;
    EXPECT_TRUE(pressed_.empty());
}

}  // namespace
}  // namespace app::script
