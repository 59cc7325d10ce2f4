// A tile shows its model's progress: copied from the session on the way back, restored from
// the record at the next start.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Checks that a tile's percentage and picture fill follow the progress made in play, by two
// routes. Within one run, going back to the list copies the session's shown progress onto the
// tile. After a restart there is no session to copy from, so the tile is rebuilt from the saved
// record when its category is opened.
TEST(CatalogueScreen, BackCopiesTheSessionsProgressOntoTheTile) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 4, 3});
    scene.OpenFromCatalogue(TC::Vehicle, TM::Car);
    GamePlayController& session = scene.session();
    // The index counts from zero, so reaching 2 means parts 0 and 1 are finished: 2 of 4, or 0.5.
    ASSERT_TRUE(scene.AutoFillUntil([&] { return session.dataPartChoose.IndexPartChoose == 2; }));
    const float shown = session.Process->processFake;
    EXPECT_FLOAT_EQ(shown, 0.5f);
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");

    PrefabItemModel* tile = scene.Tile(TM::Car);
    ASSERT_TRUE(tile);
    EXPECT_FLOAT_EQ(tile->ProcessController->processFake, shown);
    EXPECT_EQ(tile->ProcessController->txtProcess, "50%");
    EXPECT_FLOAT_EQ(tile->iconFill(), shown);
    // The checks above read the controllers; a frame is run before reading the text and image that
    // the canvas draws.
    scene.Frame();
    auto* text = scene.Find(ScreensScene::kList + "/Car/Percent")->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "50%");
    auto* coloured = scene.Find(ScreensScene::kList + "/Car/Pictures/ImgIcon")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(coloured->fillAmount(), 0.5f);
    EXPECT_FALSE(tile->doneShown());
}

// Leaves Car half done and Tank finished in one scene, then opens a second scene on the same file.
// The first lives in its own block so that it is destroyed before the second starts, as at a real
// restart.
TEST(CatalogueScreen, TilesRestoreFromTheRecordAtTheNextStart) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    {
        ScreensScene first({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 4, 3}, file);
        first.OpenFromCatalogue(TC::Vehicle, TM::Car);
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.session().dataPartChoose.IndexPartChoose == 2; }));
        first.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
        first.Tap(ScreensScene::kList + "/Tank");
        // Tank is filled right up to the win screen, so its record is saved as finished and its
        // tile should come back at 100%.
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.Shown(ScreensScene::kHud + "/GroupShowWin"); }));
        first.Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    }
    ScreensScene second({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 4, 3}, file);
    second.Tap(ScreensScene::kCategories + "/Vehicle");
    // Three of four parts shown: two finished, so half the picture and 50%.
    PrefabItemModel* car = second.Tile(TM::Car);
    EXPECT_FLOAT_EQ(car->iconFill(), 0.5f);
    EXPECT_EQ(car->ProcessController->txtProcess, "50%");
    EXPECT_TRUE(car->iconDefaultShown());
    PrefabItemModel* tank = second.Tile(TM::Tank);
    EXPECT_FLOAT_EQ(tank->iconFill(), 1.0f);
    EXPECT_EQ(tank->ProcessController->txtProcess, "100%");
    EXPECT_FALSE(tank->iconDefaultShown()) << "a finished model shows only its coloured picture";
    EXPECT_TRUE(tank->doneShown());
}

}  // namespace
}  // namespace game::test
