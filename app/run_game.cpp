#include <filesystem>
#include <functional>
#include <iostream>

#include "app/commands.h"
#include "app/world_setup.h"
#include "engine/app/fixed_step_loop.h"
#include "engine/time/frame_stats.h"
#include "engine/app/platform_loop.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/window_memory.h"
#include "engine/render/png_writer.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_folder.h"
#include "game/scenes/game_start.h"
#include "game/ui/text_sizes.h"

namespace app {

namespace {

bool WriteScreenshot(engine::PlatformLoop& loop, const std::string& path) {
    engine::FrameImage image;
    if (!loop.Capture(image)) {
        std::cerr << "marbles: cannot read the last frame back for " << path << "\n";
        return false;
    }
    std::string why;
    if (!engine::WritePng(path, image, &why)) {
        std::cerr << "marbles: cannot write " << path << ": " << why << "\n";
        return false;
    }
    engine::Log().info("screenshot {} ({}x{})", path, image.width, image.height);
    return true;
}

}  // namespace

int RunGame(const AppOptions& options, const PlatformFactory& desktop) {
    std::string folderError;
    if (!engine::CreatePrivateFolder(options.saveDir, &folderError)) {
        std::cerr << "marbles: " << folderError << "\n";
        return 1;
    }
    if (!options.logFile.empty()) engine::LogToFile(options.logFile);

    std::unique_ptr<engine::Platform> platform = OpenPlatform(options, desktop);
    if (!platform) return 1;

    int code = 0;
    {
        // The world goes before the platform: its sounds and GL objects need their devices.
        engine::World world;
        if (int failed = SetUpWorld(world, options, *platform)) return failed;
        const bool autoplay = !options.autoplay.empty();
        // A player's window opens on the loading screen; a headless run, like a script, starts
        // on the catalogue at once.
        if (!autoplay) world.LoadScene(options.headless ? game::StartSceneIndex(world) : game::BootSceneIndex(world));
        std::function<bool()> done;
        if (autoplay && options.exitWhenDone) done = [&world] { return game::AutoplayDone(world); };
        // Without a model to finish, done is the catalogue taking taps (how long a launch takes).
        if (!autoplay && options.exitWhenDone) done = [&world] { return game::CatalogueReady(world); };

        if (options.headless) {
            engine::FixedStepLoop loop(world);
            // An autoplay runs until its model is done, within a bound so nothing hangs.
            int64_t frames = options.frames > 0 ? options.frames : autoplay ? game::AutoplayFrameBudget(world) : 1;
            const int64_t ran = loop.Run(frames, done);
            if (autoplay) engine::Log().info("autoplay: {} after {} frames", done && done() ? "done" : "stopped", ran);
            if (done && options.frames <= 0 && !done()) {
                std::cerr << "marbles: " << options.autoplay << " was not finished after " << frames << " frames\n";
                code = 1;
            }
            if (!options.screenshot.empty()) {
                std::cerr << "marbles: --screenshot needs a window; no picture is written with --headless\n";
            }
        } else {
            // A run of set frames makes repeatable pictures: it neither uses nor moves the
            // remembered window.
            const bool rememberWindow = options.frames <= 0;
            auto& prefs = world.Get<engine::PrefStore>();
            const engine::WindowSize minimum = engine::MinimumWindowForText(game::kSmallestTextSize);
            if (rememberWindow) engine::RestoreWindow(*platform, prefs, minimum);
            else platform->SetMinimumWindowSize(minimum);
            if (options.fullscreen) platform->SetFullscreen(true);
            engine::PlatformLoop loop(world, *platform);
            engine::PlatformLoop::Options run;
            run.maxFrames = options.frames;
            // A set number of frames makes a repeatable picture: fixed steps, no waiting.
            run.fixedStep = options.frames > 0;
            loop.Run(run, done);
            if (!autoplay && options.exitWhenDone)
                engine::Log().info("boot: catalogue ready after {:.0f} ms of play", world.clock().realtimeSinceStartup() * 1000.0);
            if (!options.screenshot.empty() && !WriteScreenshot(loop, options.screenshot)) code = 1;
            if (rememberWindow) engine::RememberWindow(*platform, prefs);
        }
        world.SendApplicationQuit();
        if (options.stats) std::cout << engine::FormatFrameStats(world.Get<engine::FrameStats>().Summarise());
        if (ReportUnsavedProgress(world) && code == 0) code = 1;
    }
    return code;
}

}  // namespace app
