/*
 * Turns the command line into AppOptions with CLI11 and works out where saves go when nobody says.
 * Most options are bound by reference to fields of `out`, so a successful parse has already
 * written them; the seed and the save folder are settled only afterwards. Every parse error, the
 * --help and --version cases included, arrives as an exception and becomes an exit code, while
 * nullopt tells the caller to go on.
 */
#include "app/app_options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/content_location.h"

namespace app {

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; returning it would make every path built on it relative to
    // the current folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Without HOME (a service, a cleared environment) the account's own home, never the
    // current folder: progress must not depend on where the game was started.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size. The strings in
    // `pw` point into this buffer, so the result has to be built as a path of its own before the
    // function ends, which the return statement below does.
    std::vector<char> buf(size_t(size > 0 ? size : 16384));
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with `found` left null when the user id has no entry, so the return
    // code alone does not prove a hit. An empty home field is refused as well.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

std::string DefaultSaveDir() {
    // Set but empty is treated like unset, as with HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / "marbles").string();
    }
    return (HomeFolder() / ".local/share/marbles").string();
}

namespace {

// Accepts a whole number of 0 or more, said in words: the library's own range check prints the
// largest double as its upper bound.
CLI::Validator WholeNumber() {
    // For CLI11 an empty string from the validator means accepted, and other text is the error
    // message. "-1", "1.5" and "" fail the digit test.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // Eighteen digits reach at most 999999999999999999, below the int64_t limit of
            // 9223372036854775807, so the later conversion to `frames` or `seed` cannot overflow.
            // A 19-digit number is refused even where it would fit.
            if (digits && text.size() <= 18) return {};
            return "expects a whole number, 0 or more (got '" + text + "')";
        },
        "NUMBER");
}

// One line: the library's message names the flag; newlines from it are folded.
int UsageError(const CLI::ParseError& e) {
    // Works on a copy: "a\nb\n" becomes "a b " here, and the loop below trims it to "a b" so that
    // the hint follows after one space.
    std::string message = e.what();
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    while (!message.empty() && message.back() == ' ') message.pop_back();
    std::cerr << "marbles: " << message << " (see --help)\n";
    return kUsageErrorExit;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"marbles: colour 3D models made of glossy marbles, part by part."};
    cli.set_version_flag("--version", std::string("marbles ") + MARBLES_VERSION);
    cli.add_flag("--headless", out.headless, "Run without a window or audio, on a fixed time step");
    cli.add_option("--frames", out.frames, "Stop after N frames")->check(WholeNumber());
    cli.add_option("--save-dir", out.saveDir, "Folder for the save and preference stores");
    // Has to come before the option is added: capture_default_str reads the field at that moment
    // to show it in --help. A folder the caller already put in `out` is kept.
    if (out.contentDir.empty()) out.contentDir = DefaultContentDir();
    cli.add_option("--content", out.contentDir, "Content folder (the installed one, else the source tree's)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    cli.add_option("--settings", out.settingsFile, "Settings file (JSON): service addresses, keys, ad units, faults")
        ->check(CLI::ExistingFile);
    // Parsed into a local so that `out.seed` stays empty unless the flag was given; --seed 0 is
    // thus different from no --seed.
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source")->check(WholeNumber());
    cli.add_option("--log", out.logFile, "Also write the log to this file");
    cli.add_option("--autoplay", out.autoplay, "Open CATEGORY/MODEL and let auto-fill colour it");
    cli.add_flag("--exit-when-done", out.exitWhenDone, "Exit once the model is finished (without --autoplay: once the catalogue takes taps)");
    cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG at exit");
    cli.add_flag("--fullscreen", out.fullscreen, "Start fullscreen (F11 or Alt+Enter switch while playing)");
    cli.add_flag("--list", out.list, "List the models with their sizes and progress");
    cli.add_option("--script", out.script, "Play a script of player actions")->check(CLI::ExistingFile);
    cli.add_option("--import", out.importFile, "Import a voxel file (.vox) as a model of My_Models")
        ->check(CLI::ExistingFile);
    cli.add_option("--name", out.importName, "Name of the imported model (default: the file's name)");
    cli.add_option("--remove-model", out.removeModel, "Remove an imported model of My_Models");
    // Exactly two values are demanded, which is why RunExport may read elements 0 and 1 once the
    // list is not empty.
    cli.add_option("--export", out.exportArgs, "Write a time-lapse GIF of CATEGORY/MODEL to OUT.gif")
        ->expected(2)
        ->type_name("CATEGORY/MODEL OUT.gif");
    cli.add_flag("--stats", out.stats, "Print frame-time statistics at exit (percentiles, slowest frames)");
    cli.add_flag("--notifications", out.notifications,
                 "List the planned reminders (local time, channel, title, text) and exit");
    cli.add_flag("--remind", out.remind, "Show the reminders that are due now and exit (for a timer of your own)");
    cli.add_flag("--from-notification", out.fromNotification, "The game was opened by clicking a reminder");
    cli.add_flag("--boot", out.boot,
                 "With --script: start at the loading screen (and the welcome screen on a first launch) "
                 "instead of the catalogue");
    cli.add_flag("--reset-progress", out.resetProgress,
                 "Delete the progress, background colour, tutorial flag and music switch in the save folder "
                 "(coins and other settings stay), say what was removed, and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with 0; everything else is a usage error.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        return UsageError(e);
    }
    if (seedOpt->count() > 0) out.seed = seed;
    // Filled in after parsing, so this default does not appear in --help, unlike the content
    // folder's.
    if (out.saveDir.empty()) out.saveDir = DefaultSaveDir();
    return std::nullopt;
}

}  // namespace app
