#include "app/script/game_script_host.h"

#include <gtest/gtest.h>

#include "app/script/script_parser.h"
#include "app/script/script_runner.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"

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
    ASSERT_EQ(probe_->frames.size(), 2u);
    EXPECT_TRUE(probe_->frames[0].down);
    EXPECT_EQ(probe_->frames[0].touches, 1);
    EXPECT_EQ(probe_->frames[0].mouse, glm::vec2(54, 864));  // top left area, y up
    EXPECT_TRUE(probe_->frames[1].up);
    EXPECT_FALSE(probe_->frames[1].held);
}

TEST_F(GameScriptHostTest, APinchIsTwoFingersMovingApart) {
    ASSERT_EQ(Run("pinch 2 0.5").exitCode, kExitOk);
    float first = 0, last = 0;
    for (auto& f : probe_->frames) {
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

}  // namespace
}  // namespace app::script
