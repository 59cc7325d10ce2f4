// How a category's list is laid out: tile order, names, placeholders and ad slots, rows, and
// scrolling.
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ads/native_ads_ui.h"
#include "game/selection/list_model_controller.h"
#include "sdk/ads/second_network_sdk.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Opens a category by tapping its button and then reads the list in two ways: by the names of its
// entries, for order and padding, and by canvas corners, for rows, labels and the ad slot. Entries
// are tiles, placeholders and ad slots in one sequence, so an index into the list counts all three
// kinds. Each scene is given just the models its case needs, and geometry is read again after
// whatever changes the layout.
TEST(CatalogueScreen, TileOrderFollowsTheCatalogue) {
    const std::vector<std::vector<TM>> orders = {
        {TM::Car, TM::Tank, TM::Plane}, {TM::Plane, TM::Car, TM::Tank}, {TM::Tank, TM::Plane, TM::Car}};
    for (const auto& order : orders) {
        ScreensScene scene({{{TC::Vehicle, order}}});
        scene.Tap(ScreensScene::kCategories + "/Vehicle");
        std::vector<std::string> expected;
        for (TM m : order) expected.push_back(std::string(ToString(m)));
        // TilesOnly drops the placeholders and ad slots, so this compares the order of the models
        // alone.
        EXPECT_EQ(TilesOnly(scene.ListEntries()), expected);
    }
}

TEST(CatalogueScreen, EveryTileShowsItsModelsNameUnderThePicturesInsideTheTile) {
    ScreensScene scene({{{TC::Vehicle, {TM::Armored_Vehicle, TM::Car}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    // The tile object keeps the enum's spelling, while the text on it shows a blank for the
    // underscore.
    const std::pair<TM, std::string> names[] = {{TM::Armored_Vehicle, "Armored Vehicle"}, {TM::Car, "Car"}};
    for (const auto& [model, name] : names) {
        const std::string tile = ScreensScene::kList + "/" + std::string(ToString(model));
        ASSERT_TRUE(scene.Shown(tile + "/Name"));
        EXPECT_EQ(scene.Find(tile + "/Name")->GetComponent<engine::Text>()->text(), name);
        const auto box = engine::RectTransform::Of(*scene.Find(tile)).CanvasCorners();
        const auto label = engine::RectTransform::Of(*scene.Find(tile + "/Name")).CanvasCorners();
        const auto pictures = engine::RectTransform::Of(*scene.Find(tile + "/Pictures")).CanvasCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so the label's top may not rise
        // above the pictures' bottom by more than half a unit.
        EXPECT_LE(label[2].y, pictures[0].y + 0.5f) << "under the pictures";
        EXPECT_GE(label[0].y, box[0].y) << "inside the tile";
        EXPECT_GE(label[0].x, box[0].x);
        EXPECT_LE(label[2].x, box[2].x);
    }
}

// In a pattern, T is a tile, C a placeholder and A an ad slot, in list order.
struct PaddingCase {
    int models;
    std::string pattern;
};

class ListPadding : public ::testing::TestWithParam<PaddingCase> {};

// Models are first padded with placeholders to eight entries, then an ad slot goes in after every
// second one. Five models give TT TC after the first pair: TT A TT A TC A CC A. Nine need no
// padding, and the ninth has no ad slot after it because its pair is incomplete.
TEST_P(ListPadding, PlaceholdersPadToEightAndAnAdSlotFollowsEverySecondEntry) {
    static const TM kModels[] = {TM::Car, TM::Tank, TM::Plane, TM::Truck, TM::Train, TM::Armored_Vehicle,
                                 TM::Red, TM::Green, TM::Orange, TM::Purple, TM::Rainbow};
    // Takes the first so many models from the array, so a case may ask for at most its eleven.
    std::vector<TM> models(std::begin(kModels), std::begin(kModels) + GetParam().models);
    ScreensScene scene({{{TC::Vehicle, models}, {TC::Special, {TM::Minions}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(Pattern(scene.ListEntries()), GetParam().pattern);

    // Back out, into another category and back: the same entries in the same places.
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    scene.Tap(ScreensScene::kCategories + "/Special");
    EXPECT_EQ(Pattern(scene.ListEntries()), "TCACCACCACCA");
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(Pattern(scene.ListEntries()), GetParam().pattern);
}

// The sizes fall on both sides of eight and on it: below, placeholders make up the number; at
// eight there are none; above, the list simply grows.
INSTANTIATE_TEST_SUITE_P(CategorySizes, ListPadding,
                         ::testing::Values(PaddingCase{1, "TCACCACCACCA"}, PaddingCase{5, "TTATTATCACCA"},
                                           PaddingCase{7, "TTATTATTATCA"}, PaddingCase{8, "TTATTATTATTA"},
                                           PaddingCase{9, "TTATTATTATTAT"}, PaddingCase{11, "TTATTATTATTATTAT"}),
                         [](const auto& info) { return std::to_string(info.param.models) + "models"; });

TEST(CatalogueScreen, TilesSitTwoToARowAndAFilledAdSlotTakesAWholeRow) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank, TM::Plane}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    scene.Frame();
    std::vector<engine::GameObject*> entries = scene.list().VisibleEntries();
    // The indexes below need four entries: Car at 0, Tank at 1, the ad slot at 2 because it
    // follows the second tile, and Plane at 3.
    ASSERT_GE(entries.size(), 4u);
    auto rect = [](engine::GameObject* go) {
        auto c = engine::RectTransform::Of(*go).CanvasCorners();
        return std::pair{c[0], c[2]};  // bottom-left, top-right
    };
    auto [car0, car1] = rect(entries[0]);
    auto [tank0, tank1] = rect(entries[1]);
    EXPECT_FLOAT_EQ(car1.y, tank1.y) << "the first two tiles share a row";
    EXPECT_LT(car1.x, tank0.x);
    for (auto [lo, hi] : {rect(entries[0]), rect(entries[1])}) {
        EXPECT_GE(hi.x - lo.x, 120.0f);
        EXPECT_GE(hi.y - lo.y, 120.0f);
    }
    // No ad has arrived: the slot takes no room and the next row follows at once.
    auto [ad0, ad1] = rect(entries[2]);
    auto [plane0, plane1] = rect(entries[3]);
    EXPECT_NEAR(ad1.y - ad0.y, 0.0f, 1e-3);
    EXPECT_GT(plane1.y, car0.y - 100.0f) << "the third tile sits right under the first row";

    // An ad fills the slot: it takes a whole row between the rows of tiles.
    auto* native = entries[2]->GetComponent<NativeAdsUI>();
    ASSERT_TRUE(native);
    auto ad = std::make_shared<sdk::ads::NativeAd>();
    ad->headline = "Colour the Car";
    ad->callToAction = "Play";
    // Four bytes for each pixel of a square icon, all at 255, so the buffer matches the size that
    // the ad states.
    ad->iconRgba.assign(size_t(ad->iconSize) * ad->iconSize * 4, 255);
    native->HandleNativeAdLoaded(ad);
    scene.Frame();
    scene.Frame();
    // The earlier corners are copies from before the ad arrived, so both the slot and the tile
    // after it are measured again.
    std::tie(ad0, ad1) = rect(entries[2]);
    std::tie(plane0, plane1) = rect(entries[3]);
    EXPECT_LT(ad1.y, car0.y) << "the ad slot is on the row below";
    // Two tiles and the gap between them make a row. With tiles 400 wide, the slot must be wider
    // than 760, which a single column could not give.
    EXPECT_GT(ad1.x - ad0.x, (car1.x - car0.x) * 1.9f) << "and as wide as the row";
    EXPECT_GT(ad1.y - ad0.y, 200.0f) << native->filled();
    EXPECT_LT(plane1.y, ad0.y);
}

TEST(CatalogueScreen, TheListScrollsByDragAndByWheel) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank, TM::Plane, TM::Truck, TM::Train, TM::Armored_Vehicle,
                                        TM::Red, TM::Green, TM::Orange}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    scene.Frame();
    auto* scroll = scene.Find("Canvas/PopupChooseModel/ListModel/UI/ScrollView")->GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    // The normalized position is 1 at the top of the list and falls on the way down, so each
    // scroll below has to lower it.
    const float top = scroll->verticalNormalizedPosition();
    EXPECT_NEAR(top, 1.0f, 1e-3);
    // A finger pulls the list up to see further down.
    scene.Drag({540, 900}, {540, 1150});
    // Lets the list come to rest before the position is kept; movement left over from the drag
    // would otherwise be credited to the wheel.
    scene.Run(1.0);
    const float dragged = scroll->verticalNormalizedPosition();
    EXPECT_LT(dragged, top - 0.05f);
    // The wheel turned towards the user scrolls on down.
    scene.Wheel({540, 900}, -3);
    scene.Run(0.5);
    EXPECT_LT(scroll->verticalNormalizedPosition(), dragged - 0.01f);
    // Leaving and coming back opens the list at its top.
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    scene.Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);
}

}  // namespace
}  // namespace game::test
