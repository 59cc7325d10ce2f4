#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Everything the command line can set. Parsed once in main and handed to the game.
struct AppOptions {
    bool headless = false;
    int64_t frames = 0;  // 0: until quit
    std::string saveDir;
    std::string contentDir;
    std::string settingsFile;
    std::optional<uint64_t> seed;
    std::string logFile;
    std::string autoplay;  // CATEGORY/MODEL
    bool exitWhenDone = false;
    std::string screenshot;
    bool fullscreen = false;  // start fullscreen, whatever the remembered window says
    bool list = false;
    std::string script;
    std::string importFile;   // --import FILE.vox
    std::string importName;   // --name NAME
    std::string removeModel;  // --remove-model NAME
    std::vector<std::string> exportArgs;  // --export CATEGORY/MODEL OUT.gif
    bool stats = false;  // print frame statistics at exit
    bool notifications = false;     // list the reminder plan and exit
    bool remind = false;            // show the reminders due now and exit
    bool fromNotification = false;  // the game was opened by clicking a reminder
    // Scripted play starts at the loading scene, as a player's launch does.
    bool boot = false;
    bool resetProgress = false;  // --reset-progress: reset the save folder and exit
};

// Exit code of a wrong command line (and of a wrong script), as the README says.
inline constexpr int kUsageErrorExit = 2;

// Returns the exit code to stop with (0 for --help/--version), or nullopt to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

// $XDG_DATA_HOME/marbles, else ~/.local/share/marbles.
std::string DefaultSaveDir();
// $HOME, else the account's home from the password database.
std::filesystem::path HomeFolder();

}  // namespace app
