// The catalogue and a list that comes up read their models' templates on worker threads; a
// tap takes that read.
#include <chrono>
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

TEST(CatalogueScreen, TheCatalogueReadsTheModelsThatCanBeOpenedAndTheirListTheRestAndATapTakesThatRead) {
    auto log = std::make_shared<ReadLog>();
    ScreensContent content = WithReadLog({{{TC::Vehicle, {TM::Car, TM::Tank, TM::Truck}}, {TC::Special, {TM::Minions}}}}, log);
    auto readLog = content.extend;
    content.extend = [readLog](engine::World& w, GameSceneSource& source) {
        readLog(w, source);
        source.catalogue.configs.Find(TC::Vehicle)->Economy.Set(TM::Truck, ModelEconomy{300, 120});
    };
    ScreensScene scene(std::move(content));
    auto reads = [&] {
        std::lock_guard lock(log->mutex);
        return log->reads;
    };
    // The reads run on their own worker whatever the frames do; a loaded machine may take a
    // while to start one.
    auto waitForReadsOf = [&](size_t models) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (reads().size() < models && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    // While the catalogue is up, before any list: every model that opens at once, not the
    // locked one.
    waitForReadsOf(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for a wrong fourth read to show
    EXPECT_EQ(reads(), (std::map<TM, int>{{TM::Car, 1}, {TM::Tank, 1}, {TM::Minions, 1}}));

    scene.Tap(ScreensScene::kCategories + "/Vehicle");
    ASSERT_TRUE(scene.Shown(ScreensScene::kList + "/Car"));
    scene.Tap(ScreensScene::kList + "/Car");
    ASSERT_TRUE(scene.session().model.Get());
    EXPECT_EQ(scene.session().model->type, TM::Car);
    EXPECT_EQ(scene.session().model->PartTheModelList.size(), 2u);

    scene.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    scene.Tap(ScreensScene::kList + "/Tank");
    EXPECT_EQ(scene.session().model->type, TM::Tank);
    // One read per model, none on the game's own thread; the locked one is read when its
    // list comes up.
    waitForReadsOf(4);
    EXPECT_EQ(reads(), (std::map<TM, int>{{TM::Car, 1}, {TM::Tank, 1}, {TM::Truck, 1}, {TM::Minions, 1}}));
    std::lock_guard lock(log->mutex);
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
