#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/app/fixed_step_loop.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace app {

int RunGame(const AppOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.saveDir, ec);
    if (ec) {
        std::cerr << "marbles: cannot create save folder " << options.saveDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!options.logFile.empty()) engine::LogToFile(options.logFile);

    engine::World world;
    if (options.seed) world.random().Seed(*options.seed);
    world.RegisterScene(0, [](engine::World&) {});
    world.LoadScene(0);

    engine::FixedStepLoop loop(world);
    loop.Run(options.frames > 0 ? options.frames : 1);
    world.SendApplicationQuit();
    return 0;
}

}  // namespace app
