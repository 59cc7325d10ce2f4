// What the ad layer adds to a frame: a world with every format loaded, the banner up and the
// interstitial loop running, against the same world with the null ads service.
#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_install.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_surface.h"
#include "game/services/services.h"

namespace {

using bench::kStep;

game::AdsSettings Settings() {
    game::AdsSettings s;
    s.sdkKey = std::string(86, 'k');
    s.bannerUnitId = "00000000000000b1";
    s.interstitialUnitId = "00000000000000a1";
    s.rewardedUnitId = "00000000000000c1";
    s.mrecUnitId = "00000000000000d1";
    s.secondInterstitialUnitId = "bench-app-p-123456789012345/1111111111";
    s.revenuePlatform = "HouseMediation";
    return s;
}

// The baseline: a world with a canvas-free frame and the null ads service.
void BM_FrameWithNullAds(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::World world;
    game::Services::Of(world);
    for (int i = 0; i < 120; ++i) world.Tick(kStep);
    for (auto _ : state) world.Tick(kStep);
}
BENCHMARK(BM_FrameWithNullAds);

void BM_FrameWithEveryAdFormat(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::World world;
    game::AdsManager& ads = game::InstallAds(world, Settings(), nullptr);
    world.Get<game::AdNetworks>().SetInventory({{"Car", "", "Vehicle/Car"}});
    for (int i = 0; i < 180; ++i) world.Tick(kStep);  // initialised, every format loaded
    ads.StartLoopIntersAds(false);
    auto* surface = world.FindObjectOfType<game::HouseAdSurface>(true);
    for (auto _ : state) {
        world.Tick(kStep);
        // A player who closes each loop ad once it allows it.
        if (surface->closeShown()) surface->CloseCard();
    }
    state.counters["banner_shown"] = world.Get<game::AdNetworks>().mediation.banner.visible();
    state.counters["loop"] = ads.isLoopRunning();
}
BENCHMARK(BM_FrameWithEveryAdFormat);

}  // namespace
