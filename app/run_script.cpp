#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/commands.h"
#include "app/script/game_script_host.h"
#include "app/script/script_parser.h"
#include "app/script/script_preflight.h"
#include "app/script/script_runner.h"
#include "app/world_setup.h"
#include "engine/time/frame_stats.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/store/save_folder.h"
#include "game/scenes/game_start.h"

namespace app {

namespace {

constexpr size_t kMaxScriptBytes = 4 << 20;

void Report(const std::string& file, int line, const std::string& message, const std::string& source = {}) {
    std::cerr << "marbles: " << file << ":" << line << ": " << message << "\n";
    if (!source.empty()) std::cerr << "    " << source << "\n";
}

}  // namespace

int RunScript(const AppOptions& options, const PlatformFactory& desktop) {
    namespace s = script;
    std::ifstream in(options.script, std::ios::binary);
    std::error_code sizeError;
    auto size = std::filesystem::file_size(options.script, sizeError);
    if (!in || sizeError) {
        std::cerr << "marbles: cannot read script " << options.script << "\n";
        return s::kExitBadScript;
    }
    if (size > kMaxScriptBytes) {
        std::cerr << "marbles: script " << options.script << " is larger than 4 MB\n";
        return s::kExitBadScript;
    }
    std::stringstream text;
    text << in.rdbuf();

    // Everything that can be found wrong without running is found before the game starts,
    // so a bad script never opens, let alone changes, the stores.
    auto parsed = s::ParseScript(text.str());
    std::vector<s::ParseError> errors = parsed.errors;
    if (parsed.ok()) errors = s::CheckBeforeRun(parsed.script, !options.headless);
    if (!errors.empty()) {
        for (auto& e : errors) Report(options.script, e.line, e.message);
        return s::kExitBadScript;
    }

    if (!options.autoplay.empty()) {
        std::cerr << "marbles: --script and --autoplay do not go together; open the model in the script\n";
        return s::kExitBadScript;
    }
    std::string folderError;
    if (!engine::CreatePrivateFolder(options.saveDir, &folderError)) {
        std::cerr << "marbles: " << folderError << "\n";
        return s::kExitFailure;
    }
    if (!options.logFile.empty()) engine::LogToFile(options.logFile);
    engine::LogCapture log(s::ScriptRunner::kLogLines);
    std::unique_ptr<engine::Platform> platform = OpenPlatform(options, desktop);
    if (!platform) return s::kExitFailure;

    s::RunOutcome outcome;
    bool unsaved = false;
    {
        // The world goes before the platform: its sounds and GL objects need their devices.
        engine::World world;
        if (int failed = SetUpWorld(world, options, *platform)) return failed;
        // A script starts on the catalogue when the game has content; with --boot where a
        // player's launch does, at the loading screen.
        world.LoadScene(options.boot ? game::BootSceneIndex(world) : game::StartSceneIndex(world));
        s::GameScriptHost host(world, *platform, !options.headless);
        // The script starts on what the player first sees: the first frame has run.
        host.Frame();
        s::ScriptRunner runner(host, &log);
        outcome = runner.Run(parsed.script);
        // However the script ended, the game ends the way it does when the player closes it.
        world.SendApplicationQuit();
        if (options.stats) std::cout << engine::FormatFrameStats(world.Get<engine::FrameStats>().Summarise());
        unsaved = ReportUnsavedProgress(world);
    }
    if (outcome.exitCode == s::kExitOk && unsaved) return s::kExitFailure;
    if (outcome.exitCode != s::kExitOk) {
        std::string source;
        for (auto& c : parsed.script) {
            if (c.line == outcome.line) source = c.source;
        }
        Report(options.script, outcome.line, outcome.message, source);
    }
    return outcome.exitCode;
}

}  // namespace app
