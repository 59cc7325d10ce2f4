#include "app/world_setup.h"

#include <iostream>

#include "app/demo_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/network_reachability.h"
#include "engine/net/reachability_probe.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"
#include "game/scenes/game_start.h"
#include "sdk/haptics/haptics.h"
#include "game/services/service_setup.h"
#include "sdk/notifications/desktop_notifier.h"
#include "sdk/notifications/local_notifications.h"

namespace app {

namespace {

// Scene 0, before the game scene: the demo ball, which is also what the window shows when the
// content cannot be played.
void RegisterScenes(engine::World& world) { world.RegisterScene(0, BuildDemoScene); }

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
    if (options.seed) world.random().Seed(*options.seed);
    auto& audio = world.Get<engine::Audio>();
    audio.SetContentRoot(options.contentDir);
    audio.SetBackend(platform.CreateAudioBackend());
    world.Get<sdk::HapticsDevice>().SetRumble(platform.CreateRumble());
    RegisterScenes(world);
    game::ApplyServiceSettings(world, options.settingsFile);
    auto& reminders = world.Get<sdk::LocalNotifications>();
    reminders.openedFromNotification = options.fromNotification;
    // Headless runs (tests, scripts) keep reminders inside the game, so they repeat anywhere.
    if (!options.headless) reminders.desktop = std::make_shared<sdk::DesktopNotifier>();
    // A window asks the system whether the device is online; headless runs stay online
    // unless a script switches the network off, so they repeat on any machine.
    if (!options.headless)
        world.Get<engine::NetworkReachability>().SetProbe(
            std::make_unique<engine::ReachabilityProbe>(engine::ReachabilityProbe::Options{}));
    const game::GameStartOptions start{options.contentDir, options.saveDir, options.autoplay};
    return game::SetUpGameWorld(world, start, std::cerr);
}

}  // namespace app
