// The loading scene: how long its bar runs on a first and a later launch, with an ads service
// that can or cannot show an app-open ad, and the ads it asks for on the way to the game scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "game/app/app_shell.h"
#include "game/app/loading_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/services/services.h"

namespace game {
namespace {

class FakeAds : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    bool IsCanShowAOA() const override { return canShow; }
    int CountOpenGame() const override { return launches; }
    void ShowAOA(bool isFirstTime) override {
        shown.push_back({isFirstTime, world->activeScene(), world->clock().time()});
    }

    struct Shown {
        bool isFirstTime;
        int scene;  // the scene up when it was asked
        double time;
    };
    engine::World* world = nullptr;
    bool canShow = false;
    int launches = 1;
    std::vector<Shown> shown;
};

struct LaunchCase {
    const char* name;
    int launches;
    bool canShow;
    double barSeconds;
    int adsFromLoader;  // asked while the loading scene is up
};

class LoadingLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LoadingLaunch, TheBarRunsItsTimeThenTheGameSceneLoads) {
    const LaunchCase& c = GetParam();
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::LogCapture log;
    engine::World world;
    auto ads = std::make_shared<FakeAds>(Services::Of(world).nextFrame());
    ads->world = &world;
    ads->canShow = c.canShow;
    ads->launches = c.launches;
    Services::Of(world).adsSlot().Install(ads);
    SetUpAppShell(world);
    world.RegisterScene(kLoadingSceneIndex, [](engine::World& w) { BuildLoadingScene(w, nullptr); });
    int gameLoads = 0;
    world.RegisterScene(kGameSceneIndex, [&gameLoads](engine::World&) { ++gameLoads; });
    world.LoadScene(kLoadingSceneIndex);

    const double step = 1.0 / 60.0;
    double barAtHalf = -1;
    for (int i = 0; i < 60 * 10 && world.activeScene() != kGameSceneIndex; ++i) {
        world.Tick(step);
        if (barAtHalf < 0 && world.clock().time() >= c.barSeconds / 2) {
            const LoadingController* loader = world.FindObjectOfType<LoadingController>();
            const engine::GameObject* fill = loader ? world.Resolve(loader->_imgFillLoading) : nullptr;
            barAtHalf = fill ? fill->GetComponent<engine::Image>()->fillAmount() : -2;
        }
    }
    ASSERT_EQ(world.activeScene(), kGameSceneIndex);
    EXPECT_EQ(gameLoads, 1);
    // The bar's time, after the first frame's wait, to a frame or two.
    EXPECT_NEAR(world.clock().time(), c.barSeconds, 3 * step);
    EXPECT_NEAR(barAtHalf, 0.5f, 0.05f) << "the bar fills evenly over its time";
    int fromLoader = 0;
    for (const auto& s : ads->shown) {
        EXPECT_TRUE(s.isFirstTime);
        // The loading scene's own load asks at once; the loader asks when its bar is full.
        fromLoader += s.scene == kLoadingSceneIndex && s.time > 0;
    }
    EXPECT_EQ(fromLoader, c.adsFromLoader);
    // Every load is logged; each asks for the ad again when one may show.
    EXPECT_EQ(log.Count("OnSceneLoaded: Loading"), 1u);
    EXPECT_EQ(log.Count("OnSceneLoaded: GamePlay"), 1u);
    const int fromSceneLoads = c.canShow ? 2 : 0;
    EXPECT_EQ(int(ads->shown.size()), fromSceneLoads + c.adsFromLoader);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, LoadingLaunch,
    ::testing::Values(LaunchCase{"FirstLaunchNeverWaitsForAnAd", 1, true, 1.0, 0},
                      LaunchCase{"LaterLaunchWithAnAd", 2, true, 6.0, 1},
                      LaunchCase{"LaterLaunchWithoutAnAd", 5, false, 1.0, 0},
                      LaunchCase{"NullAdsService", 1, false, 1.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
