#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class World;
}

namespace game {

// The save store's and the preference store's files in the save folder.
inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kPrefsFileName = "prefs.db";

struct GameStartOptions {
    std::string contentDir;
    std::string saveDir;
    // "CATEGORY/MODEL": open that model at once and let auto-fill colour it.
    std::string autoplay;
};

// Sets the world up for the game: the save store in the save folder, the content folder
// behind the resource store, the game scene registered under its build index. With autoplay
// the game scene is loaded, the model opened and auto-fill switched on. Returns 0, or the
// exit code to stop with after writing one line saying why to `err` (2: an unknown model,
// 1: unusable content or save folder).
int SetUpGameWorld(engine::World& world, const GameStartOptions& options, std::ostream& err);

// The scene scripted play opens on: the game scene (its catalogue screen) once SetUpGameWorld
// registered it, else the loading scene.
int StartSceneIndex(engine::World& world);
// The scene a player's launch opens on: the loading scene, which then opens the game scene,
// with the welcome screen on a first launch.
int BootSceneIndex(engine::World& world);

// The catalogue is up and takes taps: its category buttons are shown and nothing lies over it.
bool CatalogueReady(engine::World& world);

// The autoplayed model is finished and its record written.
bool AutoplayDone(engine::World& world);
// Frames an autoplay of the opened model may take before it counts as stuck.
int64_t AutoplayFrameBudget(engine::World& world);

}  // namespace game
