// A list that comes up reads its models' templates on worker threads; a tap takes that read.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Counts template reads per model and whether any ran on the game's thread; the first read of
// a model in `failFirst` fails, as a file caught half-written would.
struct ReadLog {
    std::mutex mutex;
    std::map<TypeModel, int> reads;
    bool onGameThread = false;
    std::set<TypeModel> failFirst;
};

ScreensContent WithReadLog(ScreensContent content, std::shared_ptr<ReadLog> log) {
    const auto gameThread = std::this_thread::get_id();
    content.extend = [log, gameThread](engine::World&, GameSceneSource& source) {
        auto read = source.loadTemplate;
        source.loadTemplate = [log, gameThread, read](TC c, TM m) -> std::optional<ModelTemplate> {
            {
                std::lock_guard lock(log->mutex);
                if (std::this_thread::get_id() == gameThread) log->onGameThread = true;
                if (++log->reads[m] == 1 && log->failFirst.count(m)) return std::nullopt;
            }
            return read(c, m);
        };
    };
    return content;
}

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
    std::lock_guard lock(log->mutex);
    // One read per model of the category shown, none on the game's own thread, none of a
    // category never opened.
    EXPECT_EQ(log->reads, (std::map<TM, int>{{TM::Car, 1}, {TM::Tank, 1}}));
    EXPECT_FALSE(log->onGameThread);
}

TEST(CatalogueScreen, ATemplateWhoseBackgroundReadFailedStaysClosedAndTheNextTapReadsItAgain) {
    auto log = std::make_shared<ReadLog>();
    log->failFirst = {TM::Car};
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
    EXPECT_EQ(log->reads[TM::Car], 2);
}

}  // namespace
}  // namespace game::test
