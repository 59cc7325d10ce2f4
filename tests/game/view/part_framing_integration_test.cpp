// Framing of the shipped models as a player meets them at 540x960: the part being coloured
// sits in the free space between the HUD's top controls and the bucket tray, large enough to
// tap its marbles, and stays on screen after a pinch. MARBLES_FRAMING_TABLE=1 prints the
// measurements of every part of every model.
#include <cstdlib>
#include <optional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/store/temp_dir_support.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/win_display.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"
#include "game/view/zoom_in_zoom_out.h"

namespace game {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kWidth = 540, kHeight = 960;
const glm::vec2 kCanvas(1080.0f, 1920.0f);
// The smallest marble a finger taps without a second try, in pixels at 540x960.
constexpr float kTappableMarble = 12.0f;

std::vector<ModelRef> ShippedModels(engine::World& world) {
    const Catalogue& catalogue = FindGameSceneSource(world)->catalogue;
    std::vector<ModelRef> out;
    for (const std::string& name : ModelRefNames(catalogue)) {
        if (auto ref = ParseModelRef(catalogue, name)) out.push_back(*ref);
    }
    return out;
}

void RunFor(engine::World& world, double seconds) {
    for (int i = 0; i < int(seconds / kStep + 0.5); ++i) world.Tick(kStep);
}

class ShippedFraming : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetConsoleLogLevel(spdlog::level::off);
        const GameStartOptions start{MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""};
        std::ostringstream err;
        ASSERT_EQ(SetUpGameWorld(world, start, err), 0) << err.str();
        world.LoadScene(kGameSceneIndex);
        RunFor(world, 0.2);
        scene = FindGameScene(world);
        ASSERT_TRUE(scene);
        camera().SetPixelSize(kWidth, kHeight);
    }
    engine::Camera& camera() { return *scene->cameraRig->Camera.Get(); }
    ModelController& model() { return *scene->session->model.Get(); }
    // Opened as a player opens it; the first part has dropped and the view has followed.
    void Open(const ModelRef& ref) {
        ASSERT_TRUE(OpenModelDirect(world, ref));
        RunFor(world, 1.5);
        ASSERT_TRUE(scene->session->model.Get());
    }
    // The view a player gets of part `index` once it is the current one.
    PartOnScreen Framed(int index) {
        CameraFollow& rig = *scene->cameraRig.Get();
        const glm::vec3 middle = model().GetPositionMiddleModelShow(model().Part(index)->resetVector3);
        FramePart(rig, model(), index, middle.y);
        rig.transform().SetPosition(rig.FocusPosition(middle.y));
        // The part measured at its rest place, as it stands once it has dropped.
        engine::Transform& t = model().Part(index)->transform();
        const glm::vec3 was = t.localPosition();
        t.SetLocalPosition(model().Part(index)->resetVector3);
        PartOnScreen s = MeasurePart(camera(), model(), index);
        t.SetLocalPosition(was);
        return s;
    }

    engine::TempDir dir;
    engine::World world;
    const GameSceneObjects* scene = nullptr;
};

// The part's screen box in view fractions.
ViewRect InView(const PartOnScreen& s) { return {s.lo / glm::vec2(kWidth, kHeight), s.hi / glm::vec2(kWidth, kHeight)}; }

bool Overlaps(const ViewRect& a, const ViewRect& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// The part could not be shown larger where it is: a fifth larger about its middle, it would
// leave the free area or meet a control.
bool AtTheLimit(const ViewRect& part, const FreeArea& area) {
    const glm::vec2 half = part.size() * (1.2f * 0.5f);
    return !area.Clears({part.centre() - half, part.centre() + half});
}

TEST_F(ShippedFraming, EveryModelsFirstPartIsTappableClearOfTheHudAndSurvivesAPinch) {
    const auto models = ShippedModels(world);
    ASSERT_GE(models.size(), 20u);
    for (const ModelRef& ref : models) {
        SCOPED_TRACE(std::string(ToString(ref.model)));
        Open(ref);
        // The HUD's layout as the player sees it, measured afresh.
        const std::optional<FreeArea> area = scene->session->UIGamePlay.Get()->FreeAreaNow();
        ASSERT_TRUE(area);
        ASSERT_GE(area->controls.size(), 6u) << "the HUD's buttons are seen";
        const PartOnScreen s = MeasurePart(camera(), model(), 0);
        const ViewRect part = InView(s);
        // Parts wider than the view has room for at this size are as large as it lets them be.
        EXPECT_TRUE(s.marblePixels >= kTappableMarble || AtTheLimit(part, *area))
            << s.marblePixels << " px marbles with room to grow";
        EXPECT_GE(part.lo.y, area->floor) << "on the bucket tray";
        for (const ViewRect& c : area->controls)
            EXPECT_FALSE(Overlaps(part, c)) << "under a control at " << c.lo.x << "," << c.lo.y;
        EXPECT_GE(part.lo.x, 0.0f);
        EXPECT_LE(part.hi.x, 1.0f);
        EXPECT_LE(part.hi.y, 1.0f);
        EXPECT_GE(s.height(), 4 * kTappableMarble) << "a line, not a part";
        // The tutorial's hints sit beside the part they ask the player to tap or turn, not over it.
        const GamePlayController& session = *scene->session.Get();
        for (engine::ObjectId id : {session.tut_Hand_Click, session.tut_Hand_Rotate}) {
            engine::GameObject* hint = world.Resolve(id);
            ASSERT_TRUE(hint);
            const auto corners = engine::RectTransform::Of(*hint).CanvasCorners();
            EXPECT_FALSE(Overlaps(part, {corners[0] / kCanvas, corners[2] / kCanvas})) << hint->name();
        }

        // One pinch on the part, fingers 300 px further apart: the part is still there to colour.
        auto* zoom = world.FindObjectOfType<ZoomInZoomOut>(true);
        ASSERT_TRUE(zoom);
        const glm::vec2 on = (s.lo + s.hi) * 0.5f;
        zoom->PinchStep(on - glm::vec2(140, 0), {-150, 0}, on + glm::vec2(140, 0), {150, 0});
        ASSERT_LT(camera().fieldOfView, 45.0f) << "the pinch zoomed in";
        const glm::vec2 centre = InView(MeasurePart(camera(), model(), 0)).centre();
        EXPECT_GT(centre.y, area->floor);
        EXPECT_LT(centre.y, 1.0f);
        EXPECT_GT(centre.x, 0.0f);
        EXPECT_LT(centre.x, 1.0f);
        CloseModelDirect(world);
        RunFor(world, 0.2);
    }
}

TEST_F(ShippedFraming, TableOfEveryPart) {
    if (!std::getenv("MARBLES_FRAMING_TABLE")) GTEST_SKIP() << "set MARBLES_FRAMING_TABLE=1 for the table";
    std::cout << "| model | part | marbles | on-screen width x height px | marble px |\n|---|---|---|---|---|\n";
    for (const ModelRef& ref : ShippedModels(world)) {
        Open(ref);
        for (int i = 0; i < model().PartCount(); ++i) {
            const PartOnScreen s = Framed(i);
            std::cout << "| " << ToString(ref.model) << " | " << i << " | " << model().Part(i)->MarblesList.size()
                      << " | " << std::fixed << std::setprecision(0) << (s.hi.x - s.lo.x) << " x " << s.height() << " | " << std::setprecision(1)
                      << s.marblePixels << " |\n";
        }
        CloseModelDirect(world);
        RunFor(world, 0.2);
    }
}

}  // namespace
}  // namespace game
