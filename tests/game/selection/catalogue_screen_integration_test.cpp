// The catalogue screen in the real game scene: the progress record it builds and keeps, the
// category buttons, the tiles and what tapping them does.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/native_ads_ui.h"
#include "sdk/ads/second_network_sdk.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/item_catergory.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "sdk/analytics/analytics_log.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// Reads the record back from the save store and not from the live ProgressRecord, so a check on
// the result covers the write as well as the state in memory. Callers must test the optional
// before they use it.
std::optional<DataCatergory> Stored(engine::World& world) {
    world.Get<ProgressRecord>().Flush();  // a write in progress is on disk first
    return ProgressRecordStore::Load(world.Get<engine::SaveStore>());
}

// Looks at direct children only, in sibling order, and tests each child's own active flag, not
// whether its parents are shown. A path that finds nothing gives an empty list, just like an
// object without shown children, so an expected empty list can't tell the two apart.
std::vector<std::string> Children(ScreensScene& scene, const std::string& path) {
    std::vector<std::string> out;
    if (engine::GameObject* go = scene.Find(path))
        for (engine::Transform* c : go->transform().children())
            if (c->gameObject().activeSelf()) out.push_back(c->gameObject().name());
    return out;
}

// Keeps the order of the entries, since callers compare whole vectors: Car, Tank, AdsNative,
// CommingSun gives Car, Tank. The two literals must match the names of the scene objects, and
// Pattern uses the same ones; change them together, or placeholders pass for tiles.
std::vector<std::string> TilesOnly(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e != "CommingSun" && e != "AdsNative") out.push_back(e);
    return out;
}

TEST(CatalogueScreen, FirstStartBuildsAndSavesTheRecordWithEveryCategoryAndModel) {
    // Declared before the scene and so destroyed after it: the directory has to outlive the store
    // that writes the save file in it.
    ScratchDir dir;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}, {TC::Rainbow_Friends, {TM::Red}}, {TC::DC_Comic, {TM::Captain}}}},
                       dir.path() / "save.db");

    auto stored = Stored(scene.world);
    ASSERT_TRUE(stored) << "the record is saved at the first start";
    std::vector<std::string> cats;
    // Collects the category names in the order the record holds them, so the comparison below
    // fails on a missing, an extra and a misplaced category alike. DataPartTheModel has to be
    // empty here because part entries are made only when a tile is opened.
    for (const auto& [cat, all] : stored->Catergorys) {
        cats.push_back(std::string(ToString(cat)));
        for (const auto& [model, data] : all->DataAll) {
            EXPECT_TRUE(data->IsLock) << ToString(model);
            EXPECT_FALSE(data->IsPlay);
            EXPECT_FALSE(data->IsDone);
            EXPECT_TRUE(data->DataPartTheModel.empty());
        }
    }
    EXPECT_EQ(cats, (std::vector<std::string>{"Vehicle", "Rainbow_Friends", "DC_Comic"}));
    ASSERT_EQ(stored->Catergorys.Find(TC::Vehicle)->get()->DataAll.size(), 2u);
    // Tells a record that was built from one that was loaded; the returning-player test expects
    // false from the same flag.
    EXPECT_TRUE(scene.home().recordCreated);

    // One button per category, in catalogue order, each labelled with blanks for underscores.
    EXPECT_EQ(Children(scene, ScreensScene::kCategories), cats);
    std::vector<std::string> labels;
    for (const auto& button : scene.home().CatergoryManager->buttons()) labels.push_back(button->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Vehicle", "Rainbow Friends", "DC Comic"}));
    // The object keeps the key with its underscore as its name, so the path needs Rainbow_Friends
    // while the text reads Rainbow Friends. This checks the Text component on screen, whereas the
    // loop above only asked the button for its label.
    auto* label = scene.Find(ScreensScene::kCategories + "/Rainbow_Friends/Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Rainbow Friends");
}

// Label works on the key alone, so no scene is needed. A_B_C and the double underscore catch a
// version that replaces just the first underscore or merges neighbours into one blank.
TEST(CatalogueScreen, ACategoryLabelShowsEveryUnderscoreAsABlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"Vehicle", "Vehicle"}, {"DC_Comic", "DC Comic"}, {"A_B_C", "A B C"}, {"__", "  "}, {"", ""}};
    for (const auto& [key, label] : cases) EXPECT_EQ(ItemCatergory::Label(key), label) << key;
}

TEST(CatalogueScreen, AReturningPlayerKeepsProgressAndGetsEveryModelTheCatalogueGained) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    {
        // The inner block ends the first run: its scene is destroyed before the second one opens
        // the same file, as when a player quits and starts again.
        ScreensScene first({{{TC::Vehicle, {TM::Car, TM::Tank}}}}, file);
        first.OpenFromCatalogue(TC::Vehicle, TM::Car);
        ASSERT_TRUE(first.session().gameObject().activeSelf());
        // Plays far enough for the record to hold something that could be lost: the second run
        // looks for IsPlay and for part entries on Car.
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.session().Process->FillAmount >= 0.5f; }));
        first.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    }
    // Same number of models, but Tank made way for Truck.
    ScreensScene second({{{TC::Vehicle, {TM::Car, TM::Truck}}, {TC::Special, {TM::Minions}}}}, file);
    EXPECT_FALSE(second.home().recordCreated);
    const DataCatergory& record = second.home().DataProgressModels();
    const DataModel* car = record.FindModel(TC::Vehicle, TM::Car);
    // FindModel gives a pointer that is null for a model without a record, so this has to be an
    // ASSERT: the lines after it dereference car.
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->IsPlay);
    EXPECT_FALSE(car->DataPartTheModel.empty());
    ASSERT_TRUE(record.FindModel(TC::Vehicle, TM::Truck)) << "a configured model gets a record even when counts match";
    EXPECT_TRUE(record.FindModel(TC::Vehicle, TM::Truck)->IsLock);
    ASSERT_TRUE(record.FindModel(TC::Special, TM::Minions)) << "a new category gets its record";
    EXPECT_TRUE(record.FindModel(TC::Vehicle, TM::Tank)) << "a model the catalogue dropped stays in the record";

    second.Tap(ScreensScene::kCategories + "/Vehicle");
    // The list follows the catalogue and not the record: Tank still has its entry, as checked
    // above, but gets no tile.
    EXPECT_EQ(TilesOnly(second.ListEntries()), (std::vector<std::string>{"Car", "Truck"}));
    // Opening a model fills its part entries and saves the record, so what is read back next was
    // written by this second run and not left over from the first.
    second.Tap(ScreensScene::kList + "/Truck");
    auto stored = Stored(second.world);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TC::Vehicle, TM::Tank)) << "and it is written back with the rest";
    EXPECT_TRUE(stored->FindModel(TC::Vehicle, TM::Car)->IsPlay);
}

TEST(CatalogueScreen, ATileOpensItsModelAfterFillingAndSavingItsPartEntries) {
    ScratchDir dir;
    // The fifth initialiser is the number of parts in each template: 3 here leads to the three
    // part entries and the progress of one third checked below. Where it is left out, a template
    // has 2 parts.
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 3, 4}, dir.path() / "save.db");
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_FALSE(scene.Shown(ScreensScene::kCategories));
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));

    scene.Tap(ScreensScene::kList + "/Car");
    GamePlayController& session = scene.session();
    ASSERT_TRUE(session.gameObject().activeSelf());
    ASSERT_TRUE(session.model.Get());
    EXPECT_EQ(session.model->type, TM::Car);
    EXPECT_FALSE(scene.Shown("Canvas/PopupChooseModel"));
    EXPECT_TRUE(scene.Shown(ScreensScene::kHud + "/GroupUIPlay/BtnBack"));
    EXPECT_EQ(scene.home().TypeCatergory, TC::Vehicle);

    // The part entries were made from the template and written before play began.
    auto stored = Stored(scene.world);
    ASSERT_TRUE(stored);
    const DataModel* car = stored->FindModel(TC::Vehicle, TM::Car);
    ASSERT_EQ(car->DataPartTheModel.size(), 3u);
    for (const auto& [part, data] : car->DataPartTheModel) EXPECT_TRUE(data->listIdMarblesFillColor.empty());
    // One part's share of the whole model, 1 / 3 for three parts. The exact comparison works
    // because both sides are the result of the same float division.
    EXPECT_EQ(scene.Tile(TM::Car)->progressPercentageOfAPart, 1.0f / 3.0f);

    EXPECT_EQ(scene.EventCount("checkpoint_pick_item"), 1);
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 1);
    // The false passed as the default means that true can only come from a saved value. The
    // checkpoint event goes with this first pick, and its count must still be 1 after Tank is
    // opened.
    EXPECT_TRUE(scene.world.Get<engine::SaveStore>().Load<bool>(SaveKeys::SelectItemFirst, false));

    // Back, then another model: a pick event every time, the checkpoint only once.
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    EXPECT_FALSE(session.gameObject().activeSelf());
    EXPECT_FALSE(scene.Shown(ScreensScene::kHud));
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Tank"));
    scene.Tap(ScreensScene::kList + "/Tank");
    // The reference taken before the first Back is still good: leaving switches the session object
    // off without destroying it, and the next tile reuses it with another model.
    EXPECT_EQ(session.model->type, TM::Tank);
    EXPECT_EQ(scene.EventCount("pick_model_Tank"), 1);
    EXPECT_EQ(scene.EventCount("checkpoint_pick_item"), 1);
    // Opening a model again adds no part entries.
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    const auto* before = scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->DataPartTheModel.First();
    scene.Tap(ScreensScene::kList + "/Car");
    const auto& parts = scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->DataPartTheModel;
    EXPECT_EQ(parts.size(), 3u);
    // The entries are held through pointers, so this compares identity, not content. Reopening Car
    // must keep the existing entry; a fresh one with equal values would fail here.
    EXPECT_EQ(parts.First()->second, before->second);
}

// Counts template reads per model and whether any ran on the game's thread; the first read of
// a model in `failFirst` fails, as a file caught half-written would.
struct ReadLog {
    // Guards the counts and the thread flag, which the loader writes from worker threads while the
    // test reads them from its own.
    std::mutex mutex;
    std::map<TypeModel, int> reads;
    bool onGameThread = false;
    // Must be filled before the scene is built, because the test thread sets it without taking the
    // lock and reads may begin as soon as the scene exists.
    std::set<TypeModel> failFirst;
};

// Wraps the scene's template loader in one that records each call in `log` and then passes it on.
// It assigns content.extend, so an extension already set there is replaced. The loader shares
// ownership of the log, which therefore lives as long as a late read may need it.
ScreensContent WithReadLog(ScreensContent content, std::shared_ptr<ReadLog> log) {
    // The calling thread is taken to be the game's thread, so this function must be called on the
    // thread that goes on to run the scene.
    const auto gameThread = std::this_thread::get_id();
    content.extend = [log, gameThread](engine::World&, GameSceneSource& source) {
        // A copy of the real loader, taken before the field is overwritten. Going through
        // source.loadTemplate inside the new loader would make it call itself.
        auto read = source.loadTemplate;
        source.loadTemplate = [log, gameThread, read](TC c, TM m) -> std::optional<ModelTemplate> {
            {
                // The inner braces release the lock before the real read starts, so reads on
                // several workers don't wait for each other's file access.
                std::lock_guard lock(log->mutex);
                if (std::this_thread::get_id() == gameThread) log->onGameThread = true;
                // The increment stands first so that it runs for every model, also those not in
                // failFirst. With Car in the set, its first read counts 1 and returns nothing; its
                // second counts 2 and goes through to the real loader.
                if (++log->reads[m] == 1 && log->failFirst.count(m)) return std::nullopt;
            }
            return read(c, m);
        };
    };
    return content;
}

// A tap has to use the result of the read begun when the list came up. If it read the template
// again, Car or Tank would show a count of 2; if it read on the game's thread, onGameThread would
// be set.
TEST(CatalogueScreen, ShowingAListReadsItsTemplatesInTheBackgroundAndATapTakesThatRead) {
    auto log = std::make_shared<ReadLog>();
    ScreensScene scene(WithReadLog({{{TC::Vehicle, {TM::Car, TM::Tank}}, {TC::Special, {TM::Minions}}}}, log));
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    scene.Tap(ScreensScene::kList + "/Car");
    ASSERT_TRUE(scene.session().model.Get());
    EXPECT_EQ(scene.session().model->type, TM::Car);
    EXPECT_EQ(scene.session().model->PartTheModelList.size(), 2u);

    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_EQ(scene.session().model->type, TM::Tank);
    // Declared after the scene, so it is released before the scene is torn down and can't hold up
    // a worker that still wants to log a read.
    std::lock_guard lock(log->mutex);
    // One read per model of the category shown, none on the game's own thread, none of a
    // category never opened.
    EXPECT_EQ(log->reads, (std::map<TM, int>{{TM::Car, 1}, {TM::Tank, 1}}));
    EXPECT_FALSE(log->onGameThread);
}

TEST(CatalogueScreen, ATemplateWhoseBackgroundReadFailedStaysClosedAndTheNextTapReadsItAgain) {
    auto log = std::make_shared<ReadLog>();
    log->failFirst = {TM::Car};
    // Created before the scene so that it also catches what is logged while the scene is being
    // built.
    engine::LogCapture captured;
    ScreensScene scene(WithReadLog({{{TC::Vehicle, {TM::Car, TM::Tank}}}}, log));
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    scene.Tap(ScreensScene::kList + "/Car");
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    EXPECT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_TRUE(captured.Contains("Car stays closed"));

    scene.Tap(ScreensScene::kList + "/Car");
    ASSERT_TRUE(scene.session().gameObject().activeSelf());
    EXPECT_EQ(scene.session().model->type, TM::Car);
    std::lock_guard lock(log->mutex);
    // One failed background read plus one retry. A 3 would mean that the first tap had already
    // read again by itself, a 1 that the second tap had opened the model without a new read.
    EXPECT_EQ(log->reads[TM::Car], 2);
}

TEST(CatalogueScreen, QuickDoubleTapsOpenOneSessionAndRunOneHandler) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}});
    scene.DoubleTap(ScreensScene::kCategories + "/Vehicle");
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_EQ(TilesOnly(scene.ListEntries()), (std::vector<std::string>{"Car", "Tank"}));

    // A list that has just come up ignores presses for a moment. The pause keeps that from
    // swallowing the next double tap, which would then prove nothing about the tile.
    scene.Settle();
    scene.DoubleTap(ScreensScene::kList + "/Car");
    // The event count is what shows that the handler ran once: after two runs the session would
    // look just the same, open with Car in it.
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 1);
    ASSERT_TRUE(scene.session().gameObject().activeSelf());
    EXPECT_EQ(scene.session().model->type, TM::Car);

    // The second press lands on the list's own back button as the list comes up: ignored.
    scene.DoubleTap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    EXPECT_FALSE(scene.Shown(ScreensScene::kHud));
    EXPECT_FALSE(scene.session().model.Get());
    EXPECT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    // If the second press had reached the list's own back button, the categories would be up
    // again.
    EXPECT_FALSE(scene.Shown(ScreensScene::kCategories));
    scene.Settle();
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_EQ(scene.session().model->type, TM::Tank);
}

TEST(CatalogueScreen, ADoubleTapOnACategoryDoesNotAlsoOpenTheTileThatComesUpUnderIt) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}});
    const std::string button = ScreensScene::kCategories + "/Vehicle";
    auto rectOf = [&](const std::string& path) {
        // Corner 0 is the bottom left and corner 2 the top right, which is all the overlap below
        // needs.
        auto c = engine::RectTransform::Of(*scene.Find(path)).CanvasCorners();
        return std::pair{c[0], c[2]};
    };
    const auto [b0, b1] = rectOf(button);
    // Where the first tile lies once the list is up (looked at once, then back).
    scene.Tap(button);
    // The tile has a place on screen only while the list is up, so the list is opened once to
    // measure it and closed again before the real test.
    const auto [t0, t1] = rectOf(ScreensScene::kList + "/Car");
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    ASSERT_TRUE(scene.Shown(button));
    // The overlap of the two rectangles runs from the larger of the lower corners to the smaller
    // of the upper ones. With a button from x 100 to 500 and a tile from 300 to 700 it is 300 to
    // 500, and the midpoint 400 lies in both. Without an overlap lo passes hi, which the next line
    // catches.
    const glm::vec2 lo = glm::max(b0, t0), hi = glm::min(b1, t1);
    ASSERT_TRUE(lo.x < hi.x && lo.y < hi.y) << "the button and the tile overlap on screen";
    const glm::vec2 at = (lo + hi) * 0.5f;

    engine::PointerEvent e;
    // Both presses are fed at the same point with no frame run between them, the tightest double
    // tap there can be. DoubleTap is not used, because the point must lie on the button and on the
    // tile alike.
    for (auto type : {engine::PointerEvent::Type::Down, engine::PointerEvent::Type::Up,
                      engine::PointerEvent::Type::Down, engine::PointerEvent::Type::Up}) {
        e.type = type;
        e.position = at;
        scene.world.Get<engine::Input>().Feed(e);
    }
    scene.Run(0.5);
    EXPECT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    // Checked besides the closed session, since a handler could have sent its event without the
    // session staying open.
    EXPECT_EQ(scene.EventCount("pick_model_Car"), 0);
    // A tap after a moment opens it.
    scene.TapScreen(at);
    EXPECT_TRUE(scene.session().gameObject().activeSelf());
}

TEST(CatalogueScreen, BackCopiesTheSessionsProgressOntoTheTile) {
    ScreensScene scene({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 4, 3});
    scene.OpenFromCatalogue(TC::Vehicle, TM::Car);
    GamePlayController& session = scene.session();
    // IndexPartChoose counts from 0, so index 2 means that parts 0 and 1 are finished: 2 of 4
    // parts, the 0.5 expected below.
    ASSERT_TRUE(scene.AutoFillUntil([&] { return session.dataPartChoose.IndexPartChoose == 2; }));
    const float shown = session.Process->processFake;
    EXPECT_FLOAT_EQ(shown, 0.5f);
    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");

    PrefabItemModel* tile = scene.Tile(TM::Car);
    ASSERT_TRUE(tile);
    EXPECT_FLOAT_EQ(tile->ProcessController->processFake, shown);
    EXPECT_EQ(tile->ProcessController->txtProcess, "50%");
    EXPECT_FLOAT_EQ(tile->iconFill(), shown);
    // The checks above read the tile's own values. The frame comes before those on the Text and
    // Image components, so that what is drawn has had a chance to follow.
    scene.Frame();
    auto* text = scene.Find(ScreensScene::kList + "/Car/Percent")->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "50%");
    auto* coloured = scene.Find(ScreensScene::kList + "/Car/Pictures/ImgIcon")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(coloured->fillAmount(), 0.5f);
    EXPECT_FALSE(tile->doneShown());
}

TEST(CatalogueScreen, TilesRestoreFromTheRecordAtTheNextStart) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    {
        ScreensScene first({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 4, 3}, file);
        first.OpenFromCatalogue(TC::Vehicle, TM::Car);
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.session().dataPartChoose.IndexPartChoose == 2; }));
        first.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
        first.Tap(ScreensScene::kList + "/Tank");
        // Tank is played to the win screen while Car was left halfway, so the one save file holds
        // an unfinished and a finished model for the second run to restore.
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.Shown(ScreensScene::kHud + "/GroupShowWin"); }));
        first.Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    }
    ScreensScene second({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 4, 3}, file);
    second.Tap(ScreensScene::kCategories + "/Vehicle");
    // Three of four parts shown: two finished, so half the picture and 50%.
    PrefabItemModel* car = second.Tile(TM::Car);
    EXPECT_FLOAT_EQ(car->iconFill(), 0.5f);
    EXPECT_EQ(car->ProcessController->txtProcess, "50%");
    // An unfinished model needs its default picture too, because the coloured one is filled only
    // halfway.
    EXPECT_TRUE(car->iconDefaultShown());
    PrefabItemModel* tank = second.Tile(TM::Tank);
    EXPECT_FLOAT_EQ(tank->iconFill(), 1.0f);
    EXPECT_EQ(tank->ProcessController->txtProcess, "100%");
    EXPECT_FALSE(tank->iconDefaultShown()) << "a finished model shows only its coloured picture";
    EXPECT_TRUE(tank->doneShown());
}

TEST(CatalogueScreen, TileOrderFollowsTheCatalogue) {
    // Each model stands once in each place over the three orders. A list sorted by name or by enum
    // value could match one of them at most, so it can't pass by chance.
    const std::vector<std::vector<TM>> orders = {
        {TM::Car, TM::Tank, TM::Plane}, {TM::Plane, TM::Car, TM::Tank}, {TM::Tank, TM::Plane, TM::Car}};
    for (const auto& order : orders) {
        ScreensScene scene({{{TC::Vehicle, order}}});
        scene.Tap(ScreensScene::kCategories + "/Vehicle");
        std::vector<std::string> expected;
        for (TM m : order) expected.push_back(std::string(ToString(m)));
        EXPECT_EQ(TilesOnly(scene.ListEntries()), expected);
    }
}

TEST(CatalogueScreen, EveryTileShowsItsModelsNameUnderThePicturesInsideTheTile) {
    ScreensScene scene({{{TC::Vehicle, {TM::Armored_Vehicle, TM::Car}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    const std::pair<TM, std::string> names[] = {{TM::Armored_Vehicle, "Armored Vehicle"}, {TM::Car, "Car"}};
    for (const auto& [model, name] : names) {
        const std::string tile = ScreensScene::kList + "/" + std::string(ToString(model));
        ASSERT_TRUE(scene.Shown(tile + "/Name"));
        EXPECT_EQ(scene.Find(tile + "/Name")->GetComponent<engine::Text>()->text(), name);
        const auto box = engine::RectTransform::Of(*scene.Find(tile)).CanvasCorners();
        const auto label = engine::RectTransform::Of(*scene.Find(tile + "/Name")).CanvasCorners();
        const auto pictures = engine::RectTransform::Of(*scene.Find(tile + "/Pictures")).CanvasCorners();
        // Canvas y grows upwards: the label's top edge, corner 2, must not be above the pictures'
        // bottom edge, corner 0. The half unit allows for rounding in the layout.
        EXPECT_LE(label[2].y, pictures[0].y + 0.5f) << "under the pictures";
        EXPECT_GE(label[0].y, box[0].y) << "inside the tile";
        EXPECT_GE(label[0].x, box[0].x);
        EXPECT_LE(label[2].x, box[2].x);
    }
}

// Entries as the player sees them: T a tile, C a coming-soon placeholder, A a native-ad slot.
std::string Pattern(const std::vector<std::string>& entries) {
    std::string out;
    // Whatever is neither an ad slot nor a placeholder counts as a tile, so an entry with an
    // unexpected name shows up as T. Car, Tank, AdsNative gives TTA.
    for (const auto& e : entries) out += e == "AdsNative" ? 'A' : e == "CommingSun" ? 'C' : 'T';
    return out;
}

struct PaddingCase {
    // Taken from the front of kModels, which has 11 entries; a larger number would read past its
    // end.
    int models;
    std::string pattern;
};

class ListPadding : public ::testing::TestWithParam<PaddingCase> {};

// Ad slots are not counted towards the eight. Five models get three placeholders, and a slot after
// entries 2, 4, 6 and 8 makes TTA TTA TCA CCA. Nine models need no placeholder, and the ninth tile
// ends the list without a slot because it has no partner.
TEST_P(ListPadding, PlaceholdersPadToEightAndAnAdSlotFollowsEverySecondEntry) {
    static const TM kModels[] = {TM::Car, TM::Tank, TM::Plane, TM::Truck, TM::Train, TM::Armored_Vehicle,
                                 TM::Red, TM::Green, TM::Orange, TM::Purple, TM::Rainbow};
    std::vector<TM> models(std::begin(kModels), std::begin(kModels) + GetParam().models);
    ScreensScene scene({{{TC::Vehicle, models}, {TC::Special, {TM::Minions}}}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(Pattern(scene.ListEntries()), GetParam().pattern);

    // Back out, into another category and back: the same entries in the same places.
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    scene.Tap(ScreensScene::kCategories + "/Special");
    // One tile and seven placeholders. Entries left over from the larger Vehicle list would show
    // here as extra letters.
    EXPECT_EQ(Pattern(scene.ListEntries()), "TCACCACCACCA");
    scene.Tap("Canvas/PopupChooseModel/ListModel/UI/Header/BtnBack");
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(Pattern(scene.ListEntries()), GetParam().pattern);
}

// The sizes lie on both sides of eight and on it: 7 needs one placeholder, 8 none, and 9 is the
// first to go beyond. The generated names, such as 5models, have to be unique and made of letters,
// digits and underscores for GoogleTest to accept them.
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
    // Entries 0 to 3 are indexed below. By the padding rule they are Car, Tank, the first ad slot
    // and Plane.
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
    // The empty slot is still an entry in the list, but its height has to be zero, or a gap would
    // open between the rows.
    EXPECT_NEAR(ad1.y - ad0.y, 0.0f, 1e-3);
    EXPECT_GT(plane1.y, car0.y - 100.0f) << "the third tile sits right under the first row";

    // An ad fills the slot: it takes a whole row between the rows of tiles.
    auto* native = entries[2]->GetComponent<NativeAdsUI>();
    ASSERT_TRUE(native);
    auto ad = std::make_shared<sdk::ads::NativeAd>();
    ad->headline = "Colour the Car";
    ad->callToAction = "Play";
    // Four bytes for each pixel of a square icon; 255 throughout makes it opaque white.
    ad->iconRgba.assign(size_t(ad->iconSize) * ad->iconSize * 4, 255);
    // Hands the ad straight to the slot, so the test doesn't depend on an ad network answering.
    native->HandleNativeAdLoaded(ad);
    scene.Frame();
    scene.Frame();
    // Measures again into the same variables, after frames in which the layout could take in the
    // filled slot. The car and tank corners are still the ones from before the ad.
    std::tie(ad0, ad1) = rect(entries[2]);
    std::tie(plane0, plane1) = rect(entries[3]);
    EXPECT_LT(ad1.y, car0.y) << "the ad slot is on the row below";
    // A row holds two tiles, so a slot across the whole row is about twice as wide as one; 1.9
    // leaves some slack.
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
    const float top = scroll->verticalNormalizedPosition();
    // 1 is the top of the list and smaller values lie further down, so scrolling down has to lower
    // the number in each step below.
    EXPECT_NEAR(top, 1.0f, 1e-3);
    // A finger pulls the list up to see further down.
    scene.Drag({540, 900}, {540, 1150});
    // Gives the list a second to come to rest, so that motion left over from the drag isn't
    // credited to the wheel.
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

TEST(CatalogueScreen, AMissingPictureShowsAPlaceholderAndIsLogged) {
    engine::LogCapture log;
    // The fourth initialiser names the models whose pictures are missing. The third, used in the
    // next test, names those without a template.
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {TM::Tank}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    auto* tank = scene.Find(ScreensScene::kList + "/Tank/Pictures/ImgIcon")->GetComponent<engine::Image>();
    auto* car = scene.Find(ScreensScene::kList + "/Car/Pictures/ImgIcon")->GetComponent<engine::Image>();
    EXPECT_TRUE(tank->sprite().valid()) << "a placeholder, not an empty picture";
    // Comparing with Car's texture makes sure that Tank doesn't simply borrow a neighbour's
    // picture.
    EXPECT_NE(tank->sprite().texture, car->sprite().texture);
    EXPECT_TRUE(log.Contains("is missing; showing a placeholder"));
    EXPECT_TRUE(log.Contains("Nowhere_FullColor"));
    // It still opens.
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_TRUE(scene.session().gameObject().activeSelf());
}

TEST(CatalogueScreen, AModelWithoutATemplateIsLeftOutAndTheListStillPadsToEight) {
    engine::LogCapture log;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank, TM::Plane}}}, {}, {TM::Tank}});
    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(TilesOnly(scene.ListEntries()), (std::vector<std::string>{"Car", "Plane"}));
    // Padding counts the tiles that are really shown: two tiles and six placeholders, not three
    // and five, with a slot after every second entry.
    EXPECT_EQ(Pattern(scene.ListEntries()), "TTACCACCACCA");
    EXPECT_TRUE(log.Contains("PrefabModel/Vehicle/Tank"));
    EXPECT_TRUE(scene.home().DataProgressModels().FindModel(TC::Vehicle, TM::Tank)) << "its record is kept";
}

}  // namespace
}  // namespace game::test
