/*
 * Drives the script runner against a fake host, so that what it feeds, and after how many frames,
 * can be checked exactly. FakeHost ticks a bare world by a sixtieth of a second per frame and
 * stores each event with the number of frames run so far. Tests set its public fields to prepare
 * game state, an early quit or covered pixels, run a script, and then check the outcome and that
 * record. The last fixture adds a camera and marbles with colliders, so tap_marble is tested with
 * real raycasts. Script points are 1080x1920 from the top left, pixels 540x960 from the bottom
 * left.
 */
#include "app/script/script_runner.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/script/script_parser.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"

namespace app::script {
namespace {

using Type = engine::PointerEvent::Type;

// A host over a bare world: it records what the runner feeds and when.
class FakeHost : public ScriptHost {
public:
    struct Fed {
        int64_t frame;  // frames run before the event was fed
        InputEvent event;
    };

    engine::World& world() override { return world_; }
    // The count goes up after the tick, and the quit is asked for once it reaches quitAtFrame:
    // with 10, the tenth frame still runs. A negative value never quits.
    void Frame() override {
        world_.Tick(1.0 / 60.0);
        ++frames;
        if (quitAtFrame >= 0 && frames >= quitAtFrame) world_.RequestQuit();
    }
    glm::vec2 canvasPixels() const override { return canvas; }
    // The event gets the count of frames already run, so one stored with 30 came between the 30th
    // and the 31st tick.
    void Feed(const InputEvent& event) override { fed.push_back({frames, event}); }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no window";
        return false;
    }
    nlohmann::ordered_json GameState() override { return gameState; }
    // The model's name picks the answer: Nope is unknown, Locked is refused, any other opens at
    // once. The request is noted before that, so refused ones are in opened as well.
    OpenStep NextOpenStep(const std::string& category, const std::string& model) override {
        opened.push_back(category + "/" + model);
        if (model == "Nope") return {OpenStep::Kind::UnknownModel, {}, "no such model"};
        if (model == "Locked") return {OpenStep::Kind::Refused, {}, "the model is locked"};
        return {OpenStep::Kind::Opened, {}, ""};
    }
    engine::ObjectId LeaveModelButton() override { return {}; }
    std::vector<MarbleTarget> TapMarbleTargets() override { return targets; }
    // An object missing from targets gives no id. A test can so leave a marble in the world that
    // blocks rays without being a target.
    std::optional<int> MarbleIdFromHit(const engine::RaycastHit& hit) override {
        for (auto& t : targets) {
            if (t.object == hit.object) return t.marbleId;
        }
        return std::nullopt;
    }
    int TapMarbleLayerMask() override { return engine::kAllLayers; }
    bool TapReachesModel(glm::vec2 pixels) override { return pixels.x >= uiCoversLeftOf; }

    // Copies the pointer events in the order fed and leaves out keys. The frame numbers are lost,
    // so an index here matches one in fed just when the script fed nothing but pointers.
    std::vector<engine::PointerEvent> Pointers() const {
        std::vector<engine::PointerEvent> out;
        for (auto& f : fed) {
            if (auto* p = std::get_if<engine::PointerEvent>(&f.event)) out.push_back(*p);
        }
        return out;
    }

    engine::World world_;
    glm::vec2 canvas{540, 960};
    int64_t frames = 0;
    int64_t quitAtFrame = -1;
    std::vector<Fed> fed;
    nlohmann::ordered_json gameState = nlohmann::ordered_json::object();
    std::vector<std::string> opened;
    std::vector<MarbleTarget> targets;
    float uiCoversLeftOf = 0;  // pixels left of this are under a button
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // EXPECT, because gtest's ASSERT can't be used in a function that returns a value; after a
    // parse error the run still goes ahead with what was parsed.
    RunOutcome RunText(const std::string& text) {
        auto parsed = ParseScript(text);
        EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors[0].message);
        return runner_.Run(parsed.script);
    }
    // The process id keeps test processes that run side by side apart. The folder is created here,
    // since a dump into a missing one fails, and noted for TearDown, where remove_all accepts a
    // folder that is already gone.
    std::filesystem::path TempFile(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("script_runner_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dirs_.push_back(dir);
        return dir / name;
    }
    void TearDown() override {
        for (auto& d : dirs_) std::filesystem::remove_all(d);
    }

    FakeHost host_;
    engine::LogCapture log_{1000};
    ScriptRunner runner_{host_, &log_};
    std::vector<std::filesystem::path> dirs_;
};

TEST_F(ScriptRunnerTest, CanvasPointsMapToPixelsFromTheBottomLeft) {
    struct Case {
        glm::vec2 canvas;
        glm::vec2 pixels;
    } cases[] = {
        {{0, 0}, {0, 960}},         // top left of the screen
        {{1080, 1920}, {540, 0}},   // bottom right
        {{540, 960}, {270, 480}},   // middle
        {{108, 192}, {54, 864}},
    };
    // Both axes scale by 540 / 1080 = 960 / 1920 = 0.5, and y is flipped: 192 becomes 960 - 96 =
    // 864. Halves of these numbers are exact in floats, so EXPECT_EQ can be used in both
    // directions.
    for (auto& c : cases) {
        EXPECT_EQ(runner_.ToPixels(c.canvas), c.pixels);
        EXPECT_EQ(runner_.ToCanvas(c.pixels), c.canvas);
    }
}

TEST_F(ScriptRunnerTest, TapPressesForOneFrameAndReleases) {
    // wait 0.5 runs 0.5 * 60 = 30 frames. Down is fed at 30, one frame runs, up is fed at 31, and
    // a last frame lets the game see the release, which makes 32.
    ASSERT_EQ(RunText("wait 0.5\ntap 540 960\n").exitCode, kExitOk);
    ASSERT_EQ(host_.fed.size(), 2u);
    auto& down = std::get<engine::PointerEvent>(host_.fed[0].event);
    auto& up = std::get<engine::PointerEvent>(host_.fed[1].event);
    EXPECT_EQ(host_.fed[0].frame, 30);
    EXPECT_EQ(down.type, Type::Down);
    EXPECT_EQ(down.position, glm::vec2(270, 480));
    EXPECT_EQ(host_.fed[1].frame, 31);
    EXPECT_EQ(up.type, Type::Up);
    EXPECT_EQ(up.id, down.id);
    EXPECT_EQ(host_.frames, 32);
}

TEST_F(ScriptRunnerTest, HoldKeepsThePointerDown) {
    ASSERT_EQ(RunText("hold 100 200 0.75").exitCode, kExitOk);
    ASSERT_EQ(host_.fed.size(), 2u);
    EXPECT_EQ(host_.fed[1].frame - host_.fed[0].frame, 45);
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameInAStraightLine) {
    ASSERT_EQ(RunText("drag 0 960 1080 960 0.5").exitCode, kExitOk);
    auto pointers = host_.Pointers();
    ASSERT_EQ(pointers.size(), 32u);  // down, 30 moves, up
    EXPECT_EQ(pointers.front().type, Type::Down);
    EXPECT_EQ(pointers.back().type, Type::Up);
    EXPECT_EQ(pointers.back().position, glm::vec2(540, 480));
    // Down is event 0 at frame 0 and move i follows after i frames, each 540 / 30 = 18 pixels
    // further. The up repeats the end point.
    for (size_t i = 1; i <= 30; ++i) {
        EXPECT_EQ(pointers[i].type, Type::Move);
        EXPECT_NEAR(pointers[i].position.x, 540.0f * float(i) / 30.0f, 1e-3f);
        EXPECT_EQ(host_.fed[i].frame, int64_t(i));  // one step per frame
    }
}

TEST_F(ScriptRunnerTest, PinchSpreadsTwoFingersByTheScale) {
    for (double scale : {2.0, 0.5}) {
        host_.fed.clear();
        auto parsed = ParseLine("pinch " + std::to_string(scale) + " 0.25");
        ASSERT_EQ(runner_.Run(parsed.script).exitCode, kExitOk);
        auto pointers = host_.Pointers();
        // Two fingers, each with a down, 0.25 * 60 = 15 moves and an up. The first two events are
        // the downs and the last two the ups, so the spans at both ends are taken from these.
        ASSERT_EQ(pointers.size(), 2u * (1 + 15 + 1));
        auto span = [](const engine::PointerEvent& a, const engine::PointerEvent& b) {
            return std::abs(a.position.x - b.position.x);
        };
        EXPECT_NE(pointers[0].id, pointers[1].id);
        float start = span(pointers[0], pointers[1]);
        float end = span(pointers[pointers.size() - 2], pointers.back());
        EXPECT_NEAR(end / start, scale, 1e-4) << scale;
        for (auto& p : pointers) {
            EXPECT_GE(p.position.x, 0);
            EXPECT_LE(p.position.x, host_.canvas.x);
        }
    }
}

TEST_F(ScriptRunnerTest, WaitAndFramesRunTheGameAtTheFixedStep) {
    ASSERT_EQ(RunText("wait 1\nframes 5\nwait 0").exitCode, kExitOk);
    EXPECT_EQ(host_.frames, 65);
    EXPECT_NEAR(host_.world_.clock().time(), 65.0 / 60.0, 1e-9);
}

TEST_F(ScriptRunnerTest, FailedExpectStopsTheRunWithItsLine) {
    host_.gameState["coins"] = 200;
    auto outcome = RunText("expect coins == 200\n\nexpect coins > 300\nwait 1\n");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_EQ(outcome.line, 3);
    EXPECT_EQ(outcome.message, "expected coins > 300, found 200");
    EXPECT_EQ(host_.frames, 0);  // the wait after it never ran
}

TEST_F(ScriptRunnerTest, ExpectOnAMissingPathSaysWhereItLeftTheDump) {
    auto outcome = RunText("expect session.part == 1");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_NE(outcome.message.find("no \"session\" in the dump"), std::string::npos) << outcome.message;
}

TEST_F(ScriptRunnerTest, DeviceStateShowsInTheDump) {
    auto before = host_.world_.wallClock().NowUnixSeconds();
    ASSERT_EQ(RunText("focus off\npause on\nnetwork off\nclock +1d\n"
                      "expect focus == false\nexpect paused == true\nexpect network == false\n"
                      "focus on\npause off\nnetwork on\n"
                      "expect focus == true\nexpect paused == false\nexpect network == true\n")
                  .exitCode,
              kExitOk);
    // The clock is ahead by 86400 s plus the time the run itself took, for which a minute is
    // allowed.
    EXPECT_GE(host_.world_.wallClock().NowUnixSeconds() - before, 86400);
    EXPECT_LT(host_.world_.wallClock().NowUnixSeconds() - before, 86400 + 60);
}

TEST_F(ScriptRunnerTest, DumpWritesTheGameStateAndTheLastLogLines) {
    host_.gameState["session"] = {{"model", "Vehicle/Car"}};
    // The console is quiet for these 60 lines, but the capture must still get them, as the checks
    // on the log below show.
    engine::SetConsoleLogLevel(spdlog::level::off);
    for (int i = 0; i < 60; ++i) engine::Log().info("line {}", i);
    engine::SetConsoleLogLevel(spdlog::level::info);
    auto file = TempFile("state.json");
    ASSERT_EQ(RunText("frames 3\ndump " + file.string()).exitCode, kExitOk);
    std::ifstream in(file);
    auto dump = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["wallClockUtc"].get<std::string>().size(), 20u);
    EXPECT_EQ(dump["session"]["model"], "Vehicle/Car");
    ASSERT_EQ(dump["log"].size(), ScriptRunner::kLogLines);
    EXPECT_EQ(dump["log"].back(), "line 59");
    EXPECT_EQ(dump["log"].front(), "line 10");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST_F(ScriptRunnerTest, DumpHoldsEveryStoreKeyInItsOwnType) {
    auto file = TempFile("stores.json");
    ASSERT_EQ(RunText("dump " + file.string()).exitCode, kExitOk);
    std::ifstream before(file);
    auto dump = nlohmann::ordered_json::parse(before);
    EXPECT_FALSE(dump.contains("save"));  // no store was made, and the dump made none
    // Has asks without creating. Get, used below, makes the store when it is missing, so a dump
    // that went through Get would create what it reports.
    EXPECT_FALSE(host_.world_.Has<engine::SaveStore>());

    auto& save = host_.world_.Get<engine::SaveStore>();
    save.Save("KeyTut", true);
    save.Save("Coin", 200);
    // 0.1f widened to double is about 0.100000001, so the dump has to write the float by its short
    // decimal form to equal 0.1 again.
    save.Save("ColorR", 0.1f);
    save.Save("DataProgressModels", engine::Document::parse(R"({"Catergorys":{}})"));
    host_.world_.Get<engine::PrefStore>().SetInt("CountOpenGame", 2);
    auto outcome = RunText(
        "expect save.KeyTut == true\nexpect save.Coin == 200\nexpect save.ColorR == 0.1\n"
        "expect save.DataProgressModels.Catergorys == {}\nexpect prefs.CountOpenGame == 2\n"
        "expect save !contains Date");
    EXPECT_EQ(outcome.exitCode, kExitOk) << outcome.line << ": " << outcome.message;
    ASSERT_EQ(RunText("dump " + file.string()).exitCode, kExitOk);
    std::ifstream after(file);
    dump = nlohmann::ordered_json::parse(after);
    EXPECT_TRUE(dump["save"]["KeyTut"].is_boolean());
    EXPECT_TRUE(dump["save"]["Coin"].is_number_integer());
    EXPECT_EQ(dump["save"]["ColorR"].get<double>(), 0.1);
}

TEST_F(ScriptRunnerTest, DumpIntoAMissingFolderFails) {
    auto outcome = RunText("dump /nonexistent-folder-for-test/state.json");
    EXPECT_EQ(outcome.exitCode, kExitFailure);
    EXPECT_EQ(outcome.line, 1);
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptEarly) {
    ASSERT_EQ(RunText("frames 2\nquit\nframes 100").exitCode, kExitOk);
    EXPECT_EQ(host_.frames, 2);
}

TEST_F(ScriptRunnerTest, TheGameQuittingWithLinesLeftIsAFailure) {
    host_.quitAtFrame = 10;
    auto outcome = RunText("wait 1\nexpect scene == 0\n");
    EXPECT_EQ(outcome.exitCode, kExitFailure);
    EXPECT_EQ(outcome.line, 2);
    EXPECT_EQ(host_.frames, 10);  // the wait stopped when the game quit
}

TEST_F(ScriptRunnerTest, OpenTellsAnUnknownModelFromARefusal) {
    struct Case {
        const char* line;
        int exitCode;
    } cases[] = {{"open Vehicle/Car", kExitOk}, {"open Vehicle/Nope", kExitBadScript},
                 {"open Vehicle/Locked", kExitExpectFailed}};
    for (auto& c : cases) {
        auto outcome = runner_.Run(ParseLine(c.line).script);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.line << ": " << outcome.message;
    }
    EXPECT_EQ(host_.opened, (std::vector<std::string>{"Vehicle/Car", "Vehicle/Nope", "Vehicle/Locked"}));
}

TEST_F(ScriptRunnerTest, KeyIsPressedAndReleased) {
    ASSERT_EQ(RunText("key Escape").exitCode, kExitOk);
    ASSERT_EQ(host_.fed.size(), 2u);
    EXPECT_EQ(std::get<engine::KeyEvent>(host_.fed[0].event).name, "Escape");
    EXPECT_TRUE(std::get<engine::KeyEvent>(host_.fed[0].event).down);
    EXPECT_FALSE(std::get<engine::KeyEvent>(host_.fed[1].event).down);
}

// Two marbles on the camera's axis: the far one is hidden behind the near one, so a tap
// aimed at it would colour the wrong marble; a third one off to the side can be seen.
class TapMarbleTest : public ScriptRunnerTest {
protected:
    void SetUp() override {
        auto& cam = host_.world_.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // Same size as the host's canvas, so a pixel fed by the runner means the same point to the
        // camera.
        cam.AddComponent<engine::Camera>().SetPixelSize(540, 960);
        near_ = AddMarble("near", {0, 0, 10}, 1);
        far_ = AddMarble("far", {0, 0, 12}, 2);
        side_ = AddMarble("side", {2, 1, 10}, 3);
        behind_ = AddMarble("behind", {0, 0, -10}, 4);
    }
    MarbleTarget AddMarble(const char* name, glm::vec3 at, int id) {
        auto& go = host_.world_.CreateObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().radius = 0.5f;
        return {at, go.id(), id};
    }
    MarbleTarget near_, far_, side_, behind_;
};

TEST_F(TapMarbleTest, TapsTheFirstMarbleThatCanBeSeen) {
    // In this order, behind_ is at the camera's back and far_ has near_ in front of it, so side_
    // is the first that can be tapped. near_ could be tapped too but comes later.
    host_.targets = {behind_, far_, side_, near_};
    ASSERT_EQ(RunText("tap_marble").exitCode, kExitOk);
    ASSERT_EQ(host_.fed.size(), 2u);
    auto& down = std::get<engine::PointerEvent>(host_.fed[0].event);
    auto* camera = engine::Camera::main();
    auto hit = host_.world_.Get<engine::Physics>().Raycast(camera->ScreenPointToRay(down.position));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, side_.object);
}

TEST_F(TapMarbleTest, FailsWhenNothingCanBeSeen) {
    // near_ is still in the world and hides far_, although it isn't offered as a target itself.
    host_.targets = {behind_, far_};
    auto outcome = RunText("tap_marble");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_NE(outcome.message.find("none visible"), std::string::npos) << outcome.message;
    EXPECT_TRUE(host_.fed.empty());
    host_.targets.clear();
    EXPECT_EQ(RunText("tap_marble").exitCode, kExitExpectFailed);
}

}  // namespace
}  // namespace app::script

namespace app::script {
namespace {

TEST_F(TapMarbleTest, SkipsMarblesUnderTheInterface) {
    host_.targets = {side_, near_};
    // The side marble is right of the middle, the near one in it: cover the left part only.
    host_.uiCoversLeftOf = 280;
    ASSERT_EQ(RunText("tap_marble").exitCode, kExitOk);
    auto& down = std::get<engine::PointerEvent>(host_.fed[0].event);
    EXPECT_GE(down.position.x, 280);
    // The events of the first run must go, or the check for an empty record below would see them.
    host_.fed.clear();
    host_.uiCoversLeftOf = 1e9f;
    auto outcome = RunText("tap_marble");
    EXPECT_EQ(outcome.exitCode, kExitExpectFailed);
    EXPECT_NE(outcome.message.find("2 behind the interface"), std::string::npos) << outcome.message;
    EXPECT_TRUE(host_.fed.empty());
}

}  // namespace
}  // namespace app::script
