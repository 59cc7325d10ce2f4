#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "app/demo_scene.h"
#include "engine/app/fixed_step_loop.h"
#include "engine/app/platform_loop.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/png_writer.h"

namespace app {

namespace {

// The game's scenes go here; until they exist the window shows the demo ball.
void RegisterScenes(engine::World& world) { world.RegisterScene(0, BuildDemoScene); }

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
    std::error_code ec;
    std::filesystem::create_directories(options.saveDir, ec);
    if (ec) {
        std::cerr << "marbles: cannot create save folder " << options.saveDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!options.logFile.empty()) engine::LogToFile(options.logFile);

    std::unique_ptr<engine::Platform> platform;
    if (options.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
    } else if (!desktop) {
        std::cerr << "marbles: this build has no window backend; run it with --headless\n";
        return 1;
    } else {
        std::string why;
        platform = desktop(engine::PlatformOptions{}, &why);
        if (!platform) {
            std::cerr << "marbles: " << why << " (--headless runs without a window)\n";
            return 1;
        }
    }
    engine::Log().info("marbles: {}", platform->Describe());

    int code = 0;
    {
        // The world goes before the platform: its sounds and GL objects need their devices.
        engine::World world;
        if (options.seed) world.random().Seed(*options.seed);
        auto& audio = world.Get<engine::Audio>();
        audio.SetContentRoot(options.contentDir);
        audio.SetBackend(platform->CreateAudioBackend());
        RegisterScenes(world);
        world.LoadScene(0);

        if (options.headless) {
            engine::FixedStepLoop loop(world);
            loop.Run(options.frames > 0 ? options.frames : 1);
            if (!options.screenshot.empty()) {
                std::cerr << "marbles: --screenshot needs a window; no picture is written with --headless\n";
            }
        } else {
            engine::PlatformLoop loop(world, *platform);
            engine::PlatformLoop::Options run;
            run.maxFrames = options.frames;
            // A set number of frames makes a repeatable picture: fixed steps, no waiting.
            run.fixedStep = options.frames > 0;
            loop.Run(run);
            if (!options.screenshot.empty() && !WriteScreenshot(loop, options.screenshot)) code = 1;
        }
        world.SendApplicationQuit();
    }
    return code;
}

}  // namespace app
