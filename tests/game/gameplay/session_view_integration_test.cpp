// The view of the session's model in the real game scene: the whole model in view when it
// opens, as large as the space between the HUD's controls lets it be, and brought round to face the player at the win.
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/model/part_the_model.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"
#include "game/view/rotate_with_mouse.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// The share of the screen's width and height the finished model covers (every marble at its
// rest place), or nothing when a marble is off the screen.
std::optional<glm::vec2> ScreenShare(SessionScene& scene) {
    const engine::Camera& cam = *scene.objects.camera.Get();
    const glm::vec2 screen(float(cam.pixelWidth()), float(cam.pixelHeight()));
    ModelController& mc = scene.model();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < mc.PartCount(); ++i) {
        PartTheModel* p = mc.Part(i);
        for (const Marbles& m : p->MarblesList) {
            const glm::vec2 s(cam.WorldToScreenPoint(mc.transform().TransformPoint(p->resetVector3 + m.localPosition())));
            if (s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) return std::nullopt;
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
    }
    return (hi - lo) / screen;
}

TEST(SessionView, ModelsOfAnySizeOpenWholeAndFillTheView) {
    std::vector<int> wide(60, 1);
    const std::vector<std::pair<const char*, ModelTemplate>> cases = {
        {"three marbles", MakeGridModel("Car", {GridPart{{{1, 2, 1}}}})},
        {"a wide row", MakeGridModel("Car", {GridPart{{wide}}})},
        {"a tall stack", MakeGridModel("Car", {GridPart{std::vector<std::vector<int>>(80, {2})}})},
        {"4000 marbles", MakeLargeModel("Car", 4000, 6, 3)},
    };
    for (const auto& [what, model] : cases) {
        SCOPED_TRACE(what);
        SessionScene scene{{{TypeModel::Car, model}}};
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
        const std::optional<glm::vec2> share = ScreenShare(scene);
        ASSERT_TRUE(share) << "a marble is off the screen";
        // Framed, not lost in the distance: a quarter larger it would meet the HUD's controls
        // or leave the space above the tray, or one marble is as wide as it may be shown.
        const engine::Camera& cam = *scene.objects.camera.Get();
        const PartOnScreen seen = MeasurePart(cam, scene.model(), 0);
        const glm::vec2 screen(float(cam.pixelWidth()), float(cam.pixelHeight()));
        const glm::vec2 middle = (seen.lo + seen.hi) * 0.5f / screen, half = (seen.hi - seen.lo) * 0.625f / screen;
        const float widest = kMaxMarbleShare * screen.x;
        EXPECT_LE(seen.marblePixels, widest * 1.02f);
        // (measured at the part's middle, a little further than its front, where the limit holds)
        if (seen.marblePixels < widest * 0.85f)
            EXPECT_FALSE(scene.objects.cameraRig->freeArea.Clears({middle - half, middle + half}));
        EXPECT_TRUE(scene.objects.cameraRig->freeArea.Clears({seen.lo / screen, seen.hi / screen})) << "on a control";
    }
}

// A model opened while the last one is still zoomed in is framed for the starting view, as it
// is shown, not for the zoom it is about to lose.
TEST(SessionView, AModelOpenedOverAZoomedOneIsFramedForTheStartingViewAndTheFirstGoesBack) {
    SessionScene scene{{{TypeModel::Car, MakeGridModel("Car", {GridPart{{{1, 2, 1}, {2, 1, 2}}}})}}};
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    const glm::vec3 framed = scene.objects.cameraRig->OffSet;
    scene.objects.camera->fieldOfView = 20.0f;  // pinched in
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    EXPECT_FLOAT_EQ(scene.objects.camera->fieldOfView, 60.0f);
    EXPECT_NEAR(glm::distance(scene.objects.cameraRig->OffSet, framed), 0.0f, 1e-4f);
    EXPECT_TRUE(ScreenShare(scene));
    // The first instance went back to the pool, and the throwing points with the session.
    EXPECT_EQ(scene.world.FindObjectsOfType<ModelController>().size(), 1u);
    for (engine::ObjectId id : scene.session().ListPostion) {
        engine::GameObject* marker = scene.world.Resolve(id);
        ASSERT_TRUE(marker);
        EXPECT_TRUE(marker->activeInHierarchy());
        EXPECT_EQ(marker->transform().parent(), &scene.model().transform());
    }
}

TEST(SessionView, TheWinBringsATurnedAndZoomedModelBackToItsStartingView) {
    SessionScene scene{{{TypeModel::Car, MakeGridModel("Car", {GridPart{{{1, 2, 1}}}, GridPart{{{3, 3}}}})}}};
    scene.world.Get<engine::SaveStore>().Save(KeySaveManager::KeyTut, true);
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    engine::Transform& model = scene.model().transform();
    const glm::quat start = model.localRotation();
    RotateWithMouse& rot = *scene.objects.rotate.Get();
    for (int i = 0; i < 20; ++i) rot.TurnStep({17.0f, 9.0f}, 1);
    ASSERT_LT(std::abs(glm::dot(model.localRotation(), start)), 0.99f);
    scene.objects.camera->fieldOfView = 30.0f;
    GamePlayController& s = scene.session();
    s.OnClickButtonAutofill();
    ASSERT_TRUE(scene.RunUntil([&] { return s.winShown(); }, 30.0));
    EXPECT_TRUE(rot.isPause) << "no turning while the view comes round";
    rot.TurnStep({17.0f, 9.0f}, 1);
    scene.Run(1.1);
    EXPECT_GT(std::abs(glm::dot(model.localRotation(), start)), 0.9999f);
    EXPECT_NEAR(scene.objects.camera->fieldOfView, 60.0f, 1e-3f);
    EXPECT_TRUE(scene.RunUntil([&] { return !rot.isPause; }, 3.0)) << "then the won model may be turned";
}

}  // namespace
}  // namespace game::test
