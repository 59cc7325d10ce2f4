/*
 * Holds a save folder in one world, then tries to set up further worlds on the same folder, one
 * for each kind of run, and checks that setup returns 1 and says why on stderr. The recorder takes
 * the platform's place, so dialogs can be counted and read. The table decides which runs expect a
 * dialog, and the first world keeps the folder through the whole loop.
 */
#include "app/world_setup.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_options.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/store/save_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A platform that has windows, as far as dialogs go: it keeps what it was asked to show.
class DialogRecorder : public engine::HeadlessPlatform {
public:
    bool ShowErrorDialog(const std::string& title, const std::string& text) override {
        shown.push_back(title + ": " + text);
        return true;
    }
    std::vector<std::string> shown;
};

struct RunKind {
    const char* name;
    void (*set)(AppOptions&);
    bool dialog;
};

const RunKind kRuns[] = {
    {"a player's window", [](AppOptions&) {}, true},
    {"headless", [](AppOptions& o) { o.headless = true; }, false},
    {"a script", [](AppOptions& o) { o.script = "play.script"; }, false},
    {"a set number of frames", [](AppOptions& o) { o.frames = 30; }, false},
    {"exit when done", [](AppOptions& o) { o.exitWhenDone = true; }, false},
};

TEST(WorldSetup, AFolderInUseIsToldOnStderrAndInADialogOnlyWhenSomeoneWatchesAWindow) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("marbles_world_setup_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::World holder;
    std::string why;
    ASSERT_TRUE(holder.Get<engine::SaveFolder>().Acquire(folder, &why)) << why;

    for (const RunKind& run : kRuns) {
        AppOptions options;
        options.saveDir = folder.string();
        run.set(options);
        DialogRecorder platform;
        engine::World world;
        // Each capture must be ended by GetCapturedStderr before the next pass starts another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SetUpWorld(world, options, platform), 1) << run.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("in use by another copy"), std::string::npos) << run.name << ": " << err;
        // Fatal on a wrong count, because shown[0] is read below.
        ASSERT_EQ(platform.shown.size(), run.dialog ? 1u : 0u) << run.name;
        if (!run.dialog) continue;
        const std::string& dialog = platform.shown[0];
        EXPECT_EQ(dialog.rfind("Marbles cannot start: The save folder ", 0), 0u) << dialog;
        // Holder and refused world live in this one process, so the holder's id is our own.
        EXPECT_NE(dialog.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << dialog;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace app
