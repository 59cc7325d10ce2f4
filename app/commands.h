#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/platform/platform.h"

namespace app {

// Opens the desktop platform (window, GL, sound device); null with a reason when it cannot.
using PlatformFactory =
    std::function<std::unique_ptr<engine::Platform>(const engine::PlatformOptions&, std::string* error)>;

// Each returns the process exit code.
int RunList(const AppOptions& options);    // --list
int RunResetProgress(const AppOptions& options);  // --reset-progress
int RunImport(const AppOptions& options);  // --import FILE [--name NAME]
int RunRemoveModel(const AppOptions& options);  // --remove-model NAME
int RunExport(const AppOptions& options);  // --export CATEGORY/MODEL OUT.gif
int RunNotifications(const AppOptions& options);  // --notifications
int RunRemind(const AppOptions& options);         // --remind
// --script FILE: plays the script against the game, windowed through `desktop` or headless.
int RunScript(const AppOptions& options, const PlatformFactory& desktop = {});
// The game, windowed through `desktop` or with --headless. A build without a desktop
// backend passes no factory and can only run headless.
int RunGame(const AppOptions& options, const PlatformFactory& desktop = {});

}  // namespace app
