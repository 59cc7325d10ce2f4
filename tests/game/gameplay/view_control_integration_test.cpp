// Turning, zooming, the view reset and the camera rig in the real game scene, with fingers
// fed to the input subsystem.
#include <glm/gtx/vector_angle.hpp>

#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "game/gameplay/input_controller.h"
#include "game/model/part_the_model.h"
#include "game/view/camera_follow.h"
#include "game/view/rotate_with_mouse.h"
#include "game/view/zoom_in_zoom_out.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// The second part rests 0.4 above the first, so the view's centre rises when it is current.
ModelTemplate RaisedSecondPart() {
    ModelTemplate t = MakeGridModel("Car", {GridPart{{{1, 2, 1}}}, GridPart{{{3, 3, 3}}}});
    t.parts[1].resetVector3.y = 0.4f;
    return t;
}

class ViewControl : public ::testing::Test {
protected:
    ViewControl() {
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
    }
    void Frame() { scene.world.Tick(SessionScene::kStep); }
    engine::Transform& Model() { return scene.model().transform(); }
    // Signed turn of the model about the world vertical axis since `before`, degrees.
    float YawSince(const glm::quat& before) {
        glm::vec3 a = before * glm::vec3(0, 0, 1);
        glm::vec3 b = Model().rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(glm::orientedAngle(glm::normalize(glm::vec2(a.z, a.x)), glm::normalize(glm::vec2(b.z, b.x))));
    }
    float Fov() { return scene.objects.camera->fieldOfView; }
    float Px() { return scene.world.Get<engine::Input>().pixelScale(); }

    SessionScene scene{{{TypeModel::Car, RaisedSecondPart()}}};
    const glm::vec2 empty{100.0f, 1800.0f};
};

TEST_F(ViewControl, AOneFingerDragOfOneAxisUnitTurnsTheModelFourDegreesTheOtherWay) {
    const glm::quat before = Model().rotation();
    scene.Down(0, empty);
    Frame();
    scene.Move(0, empty + glm::vec2(10.0f * Px(), 0.0f));  // 10 reference pixels: one axis unit
    Frame();
    EXPECT_NEAR(YawSince(before), -4.01426f, 1e-3f);
    scene.Up(0, empty);
    Frame();
}

TEST_F(ViewControl, ASecondFingerStopsTheTurnUntil200msAfterItsLastMove) {
    scene.Down(0, empty);
    Frame();
    scene.Move(0, empty + glm::vec2(20, 0));
    Frame();
    scene.Down(1, {900, 300});
    Frame();
    scene.Move(0, empty + glm::vec2(40, 0));
    Frame();
    EXPECT_TRUE(scene.objects.rotate->isPause);
    scene.Up(1, {900, 300});
    Frame();
    glm::quat held = Model().rotation();
    scene.Move(0, empty + glm::vec2(60, 0));
    Frame();
    EXPECT_LT(std::abs(YawSince(held)), 1e-4f);
    scene.Run(0.2);
    EXPECT_FALSE(scene.objects.rotate->isPause);
    held = Model().rotation();
    scene.Move(0, empty + glm::vec2(80, 0));
    Frame();
    EXPECT_GT(std::abs(YawSince(held)), 1.0f);
    scene.Up(0, empty);
    Frame();
}

// This part is three marbles: the narrowest view is where one of them is as wide as a zoom
// may show a marble (see Zoom.ASmallPartIsMagnifiedToOneMarbleAnEighthOfTheViewWideAtMost).
TEST_F(ViewControl, APinchStaysWithinTheNarrowestItMayReachAndSixtyDegrees) {
    const float narrowest = scene.objects.zoom->FieldOfViewFloor();
    ASSERT_GE(narrowest, 10.0f);
    glm::vec2 a{540, 700}, b{540, 1200};
    scene.Down(0, a);
    scene.Down(1, b);
    Frame();
    for (int i = 0; i < 60; ++i) {  // fingers opening: narrower view
        a.y -= 10;
        b.y += 10;
        scene.Move(0, a);
        scene.Move(1, b);
        Frame();
        EXPECT_GE(Fov(), narrowest - 1e-3f);
    }
    EXPECT_NEAR(Fov(), narrowest, 1e-3f);
    for (int i = 0; i < 60; ++i) {  // closing: wider view
        a.y += 8;
        b.y -= 8;
        scene.Move(0, a);
        scene.Move(1, b);
        Frame();
        EXPECT_LE(Fov(), 60.0f);
    }
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
    scene.Up(0, a);
    scene.Up(1, b);
    Frame();
}

TEST_F(ViewControl, APinchDoesNothingWhileTheSessionIsPaused) {
    // As a popup holds the session: locked, the input area hidden.
    scene.session().Lock();
    scene.objects.inputArea->gameObject().SetActive(false);
    glm::vec2 a{540, 700}, b{540, 1200};
    scene.Down(0, a);
    scene.Down(1, b);
    Frame();
    scene.Move(0, a - glm::vec2(0, 100));
    scene.Move(1, b + glm::vec2(0, 100));
    Frame();
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
}

TEST_F(ViewControl, APinchWithNoModelShownChangesNothingAndEveryModelOpensAtTheStartingView) {
    auto pinch = [&](float spread) {
        glm::vec2 a{540, 700}, b{540, 1200};
        scene.Down(0, a);
        scene.Down(1, b);
        Frame();
        for (int i = 0; i < 10; ++i) {
            a.y -= spread;
            b.y += spread;
            scene.Move(0, a);
            scene.Move(1, b);
            Frame();
        }
        scene.Up(0, a);
        scene.Up(1, b);
        Frame();
    };
    pinch(10.0f);
    ASSERT_LT(Fov(), 60.0f) << "a pinch on the model zooms";
    scene.Close();
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
    pinch(10.0f);  // as on the catalogue or the model list
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
    scene.Open(TypeModel::Car);
    EXPECT_FLOAT_EQ(Fov(), 60.0f);
}

TEST_F(ViewControl, TheViewResetUndoesAnyTurnAndZoomInOneSecond) {
    const glm::quat start = Model().localRotation();
    auto& rot = *scene.objects.rotate.Get();
    for (int i = 0; i < 50; ++i) rot.TurnStep({17.0f, 9.0f}, 1);  // hundreds of degrees
    scene.objects.camera->fieldOfView = 25.0f;
    bool ran = false;
    scene.session().OnClickBtnScaleDown([&] { ran = true; });
    EXPECT_TRUE(scene.session().isPause);
    scene.Run(0.5);
    EXPECT_FALSE(ran);
    scene.Run(0.6);
    EXPECT_TRUE(ran);
    EXPECT_GT(std::abs(glm::dot(Model().localRotation(), start)), 0.9999f);
    EXPECT_EQ(Model().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(Fov(), 60.0f, 1e-3f);
    EXPECT_FALSE(scene.session().isPause);
    EXPECT_FALSE(rot.isPause);
}

TEST_F(ViewControl, TheRigFollowsTheCurrentPartAndGoesHomeWhenTheModelIsLeft) {
    CameraFollow& rig = *scene.objects.cameraRig.Get();
    auto& s = scene.session();
    s.StartRoutine(s.FillColorAuto(true));
    s.StartRoutine(s.FillColorAuto(true));
    scene.Run(0.1);
    s.StartRoutine(s.FillColorAuto(true));
    scene.Run(1.2);
    ASSERT_EQ(s.dataPartChoose.IndexPartChoose, 1);
    PartTheModel& part = *scene.model().Part(1);
    EXPECT_FLOAT_EQ(part.resetVector3.y, 0.4f);
    // Halfway between the first part's rest height (0) and this one's.
    glm::vec3 want = rig.OffSet + glm::vec3(0.0f, 0.2f, 0.0f);
    EXPECT_NEAR(glm::distance(rig.transform().position(), want), 0.0f, 1e-4f);

    scene.Close();
    scene.Run(0.6);
    EXPECT_NEAR(glm::distance(rig.transform().position(), rig.Vec3Reset), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
