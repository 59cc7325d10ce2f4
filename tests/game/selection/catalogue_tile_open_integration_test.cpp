// What tapping a tile does: the model opens with its part entries saved, and quick double
// taps open one session only.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Drives the category list, the tile list and the play session through real taps, and checks what
// opening a model leaves behind. The path runs from a category button to a tile to the session,
// and the HUD's back button leads to the list again. Opening writes empty part entries to the save
// store and sends pick events. The later tests send two presses in quick succession, where the
// second falls on whatever screen has just come up, so they call Settle or let time run before a
// tap that is meant to count.
TEST(CatalogueScreen, ATileOpensItsModelAfterFillingAndSavingItsPartEntries) {
    ScratchDir dir;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 3, 4}, dir.path() / "save.db");
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_FALSE(scene.Shown(ScreensScene::kCategories));
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));

    scene.Tap(ScreensScene::kList + "/Car");
    GamePlayController& session = scene.session();
    ASSERT_TRUE(session.gameObject().activeSelf());
    // Checked before use because the session object can be active apart from whether a model is
    // set; the next line dereferences it.
    ASSERT_TRUE(session.model.Get());
    EXPECT_EQ(session.model->type, TM::Car);
    EXPECT_FALSE(scene.Shown("Canvas/PopupChooseModel"));
    EXPECT_TRUE(scene.Shown(ScreensScene::kHud + "/GroupUIPlay/BtnBack"));
    EXPECT_EQ(scene.home().TypeCatergory, TC::Vehicle);

    // The part entries were made from the template and written before play began.
    auto stored = Stored(scene.world);
    ASSERT_TRUE(stored);
    const DataModel* car = stored->FindModel(TC::Vehicle, TM::Car);
    // One entry per part: the scene was built with 3 parts per model. Each entry starts with no
    // filled marbles, so opening a model records no progress yet.
    ASSERT_EQ(car->DataPartTheModel.size(), 3u);
    for (const auto& [part, data] : car->DataPartTheModel) EXPECT_TRUE(data->listIdMarblesFillColor.empty());
    // One part's share of the whole, here 1 / 3 because the model has three parts.
    EXPECT_EQ(scene.Tile(TM::Car)->progressPercentageOfAPart, 1.0f / 3.0f);

    EXPECT_EQ(scene.EventCount("checkpoint_pick_item"), 1);
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 1);
    // The flag is in the save store, not just in memory. The Tank picked below still sends its own
    // pick event, but the checkpoint count stays at 1.
    EXPECT_TRUE(scene.world.Get<engine::SaveStore>().Load<bool>(SaveKeys::SelectItemFirst, false));

    // Back, then another model: a pick event every time, the checkpoint only once.
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    EXPECT_FALSE(session.gameObject().activeSelf());
    EXPECT_FALSE(scene.Shown(ScreensScene::kHud));
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Tank"));
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_EQ(session.model->type, TM::Tank);
    EXPECT_EQ(scene.EventCount("pick_model_Tank"), 1);
    EXPECT_EQ(scene.EventCount("checkpoint_pick_item"), 1);
    // Opening a model again adds no part entries.
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    const auto* before = scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->DataPartTheModel.First();
    scene.Tap(ScreensScene::kList + "/Car");
    const auto& parts = scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->DataPartTheModel;
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.First()->second, before->second);
}

// Each pair of quick taps must act once. Besides the open session, the test counts list entries
// and pick events, because a handler that ran twice could build the tiles twice or report the pick
// twice while the screen looked right.
TEST(CatalogueScreen, QuickDoubleTapsOpenOneSessionAndRunOneHandler) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}});
    scene.DoubleTap(ScreensScene::kCategories + "/Vehicle");
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_EQ(TilesOnly(scene.ListEntries()), (std::vector<std::string>{"Car", "Tank"}));

    // Presses that arrive just as a screen comes up are ignored, so the list needs a moment before
    // the next double tap can count.
    scene.Settle();
    scene.DoubleTap(ScreensScene::kList + "/Car");
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 1);
    ASSERT_TRUE(scene.session().gameObject().activeSelf());
    EXPECT_EQ(scene.session().model->type, TM::Car);

    // The second press lands on the list's own back button as the list comes up: ignored.
    scene.DoubleTap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    EXPECT_FALSE(scene.Shown(ScreensScene::kHud));
    // Going back also lets go of the model, so the session holds none until another tile is
    // tapped.
    EXPECT_FALSE(scene.session().model.Get());
    EXPECT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_FALSE(scene.Shown(ScreensScene::kCategories));
    scene.Settle();
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_EQ(scene.session().model->type, TM::Tank);
}

// The button and the tile share screen space, so the second press of a double tap falls on a tile
// that was not there at the first. The test finds a point inside both, presses it twice, and
// expects the list to open but no model.
TEST(CatalogueScreen, ADoubleTapOnACategoryDoesNotAlsoOpenTheTileThatComesUpUnderIt) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}});
    const std::string button = ScreensScene::kCategories + "/Vehicle";
    auto rectOf = [&](const std::string& path) {
        auto c = engine::RectTransform::Of(*scene.Find(path)).CanvasCorners();
        // Corners 0 and 2 are diagonal opposites and serve below as the rectangle's minimum and
        // maximum.
        return std::pair{c[0], c[2]};
    };
    const auto [b0, b1] = rectOf(button);
    // Where the first tile lies once the list is up (looked at once, then back).
    scene.Tap(button);
    const auto [t0, t1] = rectOf(ScreensScene::kList + "/Car");
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    ASSERT_TRUE(scene.Shown(button));
    // The overlap runs from the larger minimum to the smaller maximum. On one axis, 100 to 300 and
    // 200 to 500 share 200 to 300, with the middle at 250. Ranges that do not meet give lo above
    // hi, which the next check catches.
    const glm::vec2 lo = glm::max(b0, t0), hi = glm::min(b1, t1);
    ASSERT_TRUE(lo.x < hi.x && lo.y < hi.y) << "the button and the tile overlap on screen";
    const glm::vec2 at = (lo + hi) * 0.5f;

    // The events go straight to the input queue with no frame run between them, so both presses
    // are in before the scene advances.
    engine::PointerEvent e;
    for (auto type : {engine::PointerEvent::Type::Down, engine::PointerEvent::Type::Up,
                      engine::PointerEvent::Type::Down, engine::PointerEvent::Type::Up}) {
        e.type = type;
        e.position = at;
        scene.world.Get<engine::Input>().Feed(e);
    }
    // Half a second gives a wrongly accepted second press time to open the model before the
    // checks.
    scene.Run(0.5);
    EXPECT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 0);
    // A tap after a moment opens it.
    scene.TapScreen(at);
    // The same point now opens the model, which proves that the earlier presses did hit the tile's
    // area and were ignored, not missed.
    EXPECT_TRUE(scene.session().gameObject().activeSelf());
}

}  // namespace
}  // namespace game::test
