/*
 * Gives each ad test its own world, with temporary preferences and remote values that the test can
 * change. Set-up opens the preferences and installs the remote values before the ad layer, so that
 * layer finds both from its start. Tests then move time by ticking frames, choose the networks'
 * answers with Fault and read the outcome from the ad surface, the log and the manager.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_install.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_surface.h"
#include "game/services/services.h"

namespace game::test {

// Remote values a test can turn.
struct TunableRemote : NullRemoteValues {
    // In seconds, and the waits in the tests are worked out from them. The getters below read the
    // fields on each call, so a change made in the middle of a test counts from the next question.
    int capping = 30, special = 10, loop = 30, pauseToShowAoa = 15, openCapping = 30;
    bool openAd = true;
    std::string openUnit = "test-app-p-1234567890123456/1234567890";
    std::string nativeUnit = "test-app-p-1234567890123456/0987654321";
    bool open_ad_on_off() const override { return openAd; }
    int inter_ad_capping_time() const override { return capping; }
    int special_inter_ad_capping_time() const override { return special; }
    int inter_ad_loop_time() const override { return loop; }
    int time_pause_to_show_AOA() const override { return pauseToShowAoa; }
    int open_ad_capping_time() const override { return openCapping; }
    std::string OPEN_AD_UNIT_ID() const override { return openUnit; }
    std::string NATIVE_AD_UNIT_ID() const override { return nativeUnit; }
};

// The ids have the form CheckedAdsSettings accepts, as a malformed one would turn its format off.
// Each is different, so a test can tell which unit an event came from.
inline AdsSettings ValidAdsSettings() {
    AdsSettings s;
    s.sdkKey = std::string(86, 'k');
    s.bannerUnitId = "00000000000000b1";
    s.interstitialUnitId = "00000000000000a1";
    s.rewardedUnitId = "00000000000000c1";
    s.mrecUnitId = "00000000000000d1";
    s.secondInterstitialUnitId = "test-app-p-1234567890123456/1111111111";
    s.secondRewardedUnitId = "test-app-p-1234567890123456/2222222222";
    s.revenuePlatform = "HouseMediation";
    return s;
}

// A world with only the ad layer in it, on fixed 1/60 s frames.
class AdsWorld : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // preferences.
        dir = std::filesystem::temp_directory_path() /
              ("marbles-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // Names of parameterised tests contain a slash, so the path can be nested and its parents
        // have to be made too.
        std::filesystem::create_directories(dir);
        world.Get<engine::PrefStore>().Open(dir / "prefs.db");
        remote = std::make_shared<TunableRemote>();
        Services::Of(world).remoteSlot().Install(std::shared_ptr<RemoteValues>(remote));
        ads = &InstallAds(world, ValidAdsSettings(), nullptr);
        networks().SetInventory({{"Car", "", "Vehicle/Car"}});
    }

    AdNetworks& networks() { return world.Get<AdNetworks>(); }
    HouseAdSurface& surface() { return *world.FindObjectOfType<HouseAdSurface>(true); }
    void Run(double seconds) {
        // Time is made of whole frames, with a part of a frame rounded up: Run(0.1) is 6 ticks.
        // The small margin keeps a sum that rounding leaves just under the target from adding
        // another tick.
        for (double t = 0; t < seconds - 1e-9; t += kStep) world.Tick(kStep);
    }
    void Frame() { world.Tick(kStep); }
    // Every operation of the mediation network named `op` goes as `outcome` from now on.
    void Fault(const std::string& op, sdk::ads::Outcome outcome) {
        // A second call for the same operation replaces its outcome.
        faults[op] = outcome;
        // The plan looks into the map each time it is asked, and an operation without an entry
        // gets a default outcome, which is the normal answer.
        auto plan = [this](std::string_view name) {
            auto it = faults.find(std::string(name));
            return it == faults.end() ? sdk::ads::Outcome{} : it->second;
        };
        networks().mediation.core().SetOutcomes(plan);
        // Both networks share the plan, so an operation name used by both is affected in both.
        networks().second.core().SetOutcomes(plan);
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    engine::World world;
    engine::LogCapture log;
    std::shared_ptr<TunableRemote> remote;
    AdsManager* ads = nullptr;
    std::map<std::string, sdk::ads::Outcome> faults;
};

}  // namespace game::test
