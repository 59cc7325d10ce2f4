// Content that is missing: a tile without its picture, a model without its template.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Leaves one thing out of the content at a time and checks that the list still works and that the
// log names what is absent. A model without its picture keeps its tile and can be opened; a model
// without its template loses its tile but not its progress record. The log capture is created
// before the scene so that messages from set-up are caught too.
TEST(CatalogueScreen, AMissingPictureShowsAPlaceholderAndIsLogged) {
    engine::LogCapture log;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {TM::Tank}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    auto* tank = scene.Find(ScreensScene::kList + "/Tank/Pictures/ImgIcon")->GetComponent<engine::Image>();
    auto* car = scene.Find(ScreensScene::kList + "/Car/Pictures/ImgIcon")->GetComponent<engine::Image>();
    EXPECT_TRUE(tank->sprite().valid()) << "a placeholder, not an empty picture";
    EXPECT_NE(tank->sprite().texture, car->sprite().texture);
    EXPECT_TRUE(log.Contains("is missing; showing a placeholder"));
    EXPECT_TRUE(log.Contains("Nowhere_FullColor"));
    // It still opens.
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_TRUE(scene.session().gameObject().activeSelf());
}

// Tank is dropped before the padding is counted: two tiles are left, six placeholders bring them
// to eight, and an ad slot after each pair gives TTA CCA CCA CCA.
TEST(CatalogueScreen, AModelWithoutATemplateIsLeftOutAndTheListStillPadsToEight) {
    engine::LogCapture log;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank, TM::Plane}}}, {}, {TM::Tank}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(TilesOnly(scene.ListEntries()), (std::vector<std::string>{"Car", "Plane"}));
    EXPECT_EQ(Pattern(scene.ListEntries()), "TTACCACCACCA");
    EXPECT_TRUE(log.Contains("PrefabModel/Vehicle/Tank"));
    EXPECT_TRUE(scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Tank)) << "its record is kept";
}

}  // namespace
}  // namespace game::test
