#include "app/world_setup.h"

#include <cctype>
#include <iostream>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/network_reachability.h"
#include "engine/net/reachability_probe.h"
#include "engine/platform/system_opener.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/store/save_folder.h"
#include "engine/store/save_store.h"
#include "engine/ui/font_library.h"
#include "game/scenes/game_start.h"
#include "sdk/haptics/haptics.h"
#include "game/services/service_setup.h"
#include "game/services/services.h"
#include "sdk/notifications/desktop_notifier.h"
#include "sdk/notifications/local_notifications.h"

namespace app {

namespace {

// A window asks the system whether the device is online; headless runs stay online unless a
// script switches the network off, so they repeat on any machine. The settings file decides
// over both.
void SetUpNetwork(engine::World& world, const AppOptions& options) {
    const auto& network = game::Services::Of(world).settings().network;
    auto& reachability = world.Get<engine::NetworkReachability>();
    if (network.mode == "on") reachability.SetReachability(engine::Reachability::ReachableViaLocalAreaNetwork);
    if (network.mode == "off") reachability.SetReachability(engine::Reachability::NotReachable);
    if (network.mode == "probe" || (network.mode.empty() && !options.headless)) {
        engine::ReachabilityProbe::Options probe;
        probe.host = network.host;
        probe.port = uint16_t(network.port);
        reachability.SetProbe(std::make_unique<engine::ReachabilityProbe>(probe));
    }
}

// A person is looking at the window. Scripted, timed and --exit-when-done runs belong to
// tools and tests, which must never wait on a dialog.
bool SomeoneWatches(const AppOptions& options) {
    return !options.headless && options.script.empty() && options.frames <= 0 && !options.exitWhenDone;
}

// stderr always; a dialog as well when someone watches a window, who may never see a terminal.
void TellWhyNotStarted(const AppOptions& options, engine::Platform& platform, std::string why) {
    std::cerr << "marbles: " << why << "\n";
    if (!SomeoneWatches(options) || why.empty()) return;
    why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
    platform.ShowErrorDialog("Marbles cannot start", why + ".");
}

}  // namespace

std::unique_ptr<engine::Platform> OpenPlatform(const AppOptions& options, const PlatformFactory& desktop) {
    std::unique_ptr<engine::Platform> platform;
    if (options.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
    } else if (!desktop) {
        std::cerr << "marbles: this build has no window backend; run it with --headless\n";
        return nullptr;
    } else {
        std::string why;
        engine::PlatformOptions windowOptions;
        windowOptions.appId = MARBLES_APP_ID;
        platform = desktop(windowOptions, &why);
        if (!platform) {
            std::cerr << "marbles: " << why << " (--headless runs without a window)\n";
            return nullptr;
        }
    }
    engine::Log().info("marbles: {}", platform->Describe());
    return platform;
}

int SetUpWorld(engine::World& world, const AppOptions& options, engine::Platform& platform) {
    // Before any store is opened: two copies writing one folder would each overwrite the
    // other's progress with what they hold in memory.
    std::string why;
    if (!world.Get<engine::SaveFolder>().Acquire(options.saveDir, &why)) {
        TellWhyNotStarted(options, platform, why);
        return 1;
    }
    if (options.seed) world.random().Seed(*options.seed);
    world.Get<engine::FontLibrary>().PrepareAtlas();
    auto& audio = world.Get<engine::Audio>();
    audio.SetContentRoot(options.contentDir);
    audio.SetBackend(platform.CreateAudioBackend());
    world.Get<sdk::HapticsDevice>().SetRumble(platform.CreateRumble());
    game::ApplyServiceSettings(world, options.settingsFile);
    auto& reminders = world.Get<sdk::LocalNotifications>();
    reminders.openedFromNotification = options.fromNotification;
    // Headless runs (tests, scripts) keep reminders inside the game, so they repeat anywhere.
    if (!options.headless) reminders.desktop = std::make_shared<sdk::DesktopNotifier>();
    if (!options.headless) {
        engine::Platform* desktop = &platform;
        world.Get<engine::SystemOpener>().openUrl = [desktop](const std::string& url, std::string* error) {
            return desktop->OpenUrl(url, error);
        };
    }
    SetUpNetwork(world, options);
    const game::GameStartOptions start{options.contentDir, options.saveDir, options.autoplay};
    return game::SetUpGameWorld(world, start, std::cerr);
}

bool ReportUnsavedProgress(engine::World& world) {
    const auto problem = world.Get<engine::SaveStore>().writeProblem();
    if (problem == engine::SaveStore::WriteProblem::None) return false;
    std::cerr << "marbles: progress could not be saved: " << engine::SaveStore::Describe(problem) << "\n";
    return true;
}

}  // namespace app
