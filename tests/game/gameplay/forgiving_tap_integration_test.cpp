// Forgiving taps in the real game scene: a tap a little beside a marble of the selected colour
// colours that marble, one further away does not, a hidden marble is never picked, and the
// switch turns it off.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/forgiving_tap.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// One row facing the camera: colour 1 at both ends (ids 0 and 6), colour 2 between. The click
// rule throws at the first unclaimed marble of the colour (id 0), so a tap that colours id 6
// can only be a forgiving one.
ModelTemplate Row() { return MakeGridModel("Car", {GridPart{{{1, 2, 2, 2, 2, 2, 1}}}, GridPart{{{3}}}}); }

class ForgivingTaps : public ::testing::Test {
protected:
    ForgivingTaps() {
        scene.Open(TypeModel::Car);
        scene.Run(1.0);  // the first part has dropped into place
    }
    void Tap(glm::vec2 at) {
        scene.Down(0, at);
        scene.world.Tick(SessionScene::kStep);
        scene.Up(0, at);
        scene.world.Tick(SessionScene::kStep);
        scene.Run(1.0);
    }
    float Scale() { return scene.world.Get<engine::Input>().pixelScale(); }
    // A point `canvasUnits` to the right of the last marble's edge, outside the row.
    glm::vec2 BesideLast(float canvasUnits) {
        // Half the spacing of neighbours is the marbles' screen radius (they touch in the row).
        const float radius = 0.5f * glm::length(scene.ScreenOf(0, 6) - scene.ScreenOf(0, 5));
        return scene.ScreenOf(0, 6) + glm::vec2(radius + canvasUnits * Scale(), 0.0f);
    }
    bool HitsAMarble(glm::vec2 at) {
        engine::Camera* cam = engine::Camera::main();
        return scene.world.Get<engine::Physics>()
            .Raycast(cam->ScreenPointToRay(at), GamePlayController::kRayLength, scene.session().mask)
            .has_value();
    }

    SessionScene scene{{{TypeModel::Car, Row()}}};
};

TEST_F(ForgivingTaps, ATapThirtyUnitsBesideAMarbleColoursIt) {
    ASSERT_EQ(scene.session().SelectedBucket()->Number, 1);
    const glm::vec2 at = BesideLast(30.0f);
    ASSERT_FALSE(HitsAMarble(at)) << "the tap must miss the marble itself";
    Tap(at);
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{6}));
    EXPECT_EQ(scene.Coloured(0), 1);
}

TEST_F(ForgivingTaps, ATapSixtyUnitsBesideIsOutOfReach) {
    const glm::vec2 at = BesideLast(60.0f);
    EXPECT_FALSE(scene.session().ColourNearTap(at));
    Tap(at);
    // Only the click rule's throw at the first marble of the colour.
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{0}));
}

TEST_F(ForgivingTaps, SwitchedOffATapBesideIsAnOrdinaryMiss) {
    scene.world.Get<engine::SaveStore>().Save<bool>(SaveKeys::ForgivingTaps, false);
    Tap(BesideLast(30.0f));
    EXPECT_EQ(scene.ClaimedIds(0), (std::vector<int>{0}));
}

TEST_F(ForgivingTaps, AMarbleBehindAnotherIsNeverPicked) {
    PartTheModel& part = *scene.model().Part(0);
    part.MarblesList[6].UnOnClick();  // id 0 is the only candidate left
    // The row turned to run along the view: from one side id 0 is in front, from the other
    // the colour 2 marbles hide it.
    int behind = 0;
    for (float degrees : {90.0f, -90.0f}) {
        part.transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
        scene.world.Tick(SessionScene::kStep);
        engine::Camera& cam = *engine::Camera::main();
        const glm::vec3 front0 = cam.WorldToScreenPoint(part.transform().TransformPoint(part.MarblesList[0].localPosition()));
        const glm::vec3 front6 = cam.WorldToScreenPoint(part.transform().TransformPoint(part.MarblesList[6].localPosition()));
        const int nearest = front0.z < front6.z ? 0 : 6;
        const glm::vec2 at = glm::vec2(front0) + glm::vec2(20.0f * Scale(), 0.0f);
        Marbles* picked = ForgivingTap::Pick(scene.world, cam, part, 1, at, ForgivingTap::kRadius * Scale(),
                                             scene.session().mask, GamePlayController::kRayLength);
        if (nearest == 0) {
            ASSERT_NE(picked, nullptr) << degrees;
            EXPECT_EQ(picked->Id, 0) << degrees;
        } else {
            EXPECT_EQ(picked, nullptr) << degrees << ": ids 1..6 hide id 0";
            ++behind;
        }
    }
    EXPECT_EQ(behind, 1) << "one of the two turns puts id 0 at the back";
}

}  // namespace
}  // namespace game::test
