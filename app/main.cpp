/*
 * Parses the command line and runs a single command. The tests are ordered and the first match
 * wins, so --list together with --import only lists; the game itself is what remains.
 */
#include "app/app_options.h"
#include "app/commands.h"

#if MARBLES_HAS_DESKTOP
#include "engine/platform/sdl/sdl_platform.h"
#endif

int main(int argc, char** argv) {
    app::AppOptions options;
    // Tests whether a code is present, not its value, so the 0 of --help stops here too.
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    if (options.list) return app::RunList(options);
    if (options.resetProgress) return app::RunResetProgress(options);
    if (!options.importFile.empty()) return app::RunImport(options);
    if (!options.removeModel.empty()) return app::RunRemoveModel(options);
    if (!options.exportArgs.empty()) return app::RunExport(options);
    if (options.notifications) return app::RunNotifications(options);
    if (options.remind) return app::RunRemind(options);
    // Stays empty in a build without a desktop backend.
    app::PlatformFactory desktop;
#if MARBLES_HAS_DESKTOP
    desktop = [](const engine::PlatformOptions& o, std::string* error) -> std::unique_ptr<engine::Platform> {
        return engine::SdlPlatform::Create(o, error);
    };
#endif
    if (!options.script.empty()) return app::RunScript(options, desktop);
    return app::RunGame(options, desktop);
}
