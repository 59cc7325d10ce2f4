#pragma once
#include <memory>

#include "app/app_options.h"
#include "app/commands.h"

namespace engine {
class Platform;
class World;
}  // namespace engine

namespace app {

// The headless platform with --headless, else the desktop one. Null after telling the user
// why on stderr.
std::unique_ptr<engine::Platform> OpenPlatform(const AppOptions& options, const PlatformFactory& desktop);

// Everything that makes a fresh world the game, the same for play and for scripted play:
// random seed, sound device, stores, content, scenes; with --autoplay the model is opened.
// Loads no scene otherwise. Returns 0, or the exit code to stop with (the reason written to
// stderr).
int SetUpWorld(engine::World& world, const AppOptions& options, engine::Platform& platform);

// After the game has quit: when its last save did not reach the disk, says why on stderr and
// returns true (the run then exits non-zero: the player's progress is not all kept).
bool ReportUnsavedProgress(engine::World& world);

}  // namespace app
