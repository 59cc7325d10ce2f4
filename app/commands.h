#pragma once
#include "app/app_options.h"

namespace app {

// Each returns the process exit code.
int RunList(const AppOptions& options);    // --list
int RunScript(const AppOptions& options);  // --script FILE
int RunGame(const AppOptions& options);    // the game, windowed or --headless

}  // namespace app
