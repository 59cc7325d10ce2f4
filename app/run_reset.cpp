/*
 * Clears saved progress from the command line without loading a scene. After finding the save file
 * it creates a world only for its save and preference stores, opens both from the same folder,
 * passes them to DeleteData and prints the keys that call returns. The exit code is 0 after a
 * reset or when there is no save file, and 1 when either store cannot be opened on disk.
 */
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/app/new_behaviour_script1.h"
#include "game/data/persisted_keys.h"
#include "game/scenes/game_start.h"

namespace app {

int RunResetProgress(const AppOptions& options) {
    namespace fs = std::filesystem;
    const fs::path dir(options.saveDir);
    const fs::path saveFile = dir / game::kSaveFileName;
    // Only the save file decides this, before any store is opened, so a folder holding just the
    // preferences file also counts as nothing to reset.
    if (!fs::exists(saveFile)) {
        std::cout << "marbles: nothing to reset in " << dir.string() << " (no " << game::kSaveFileName << ")\n";
        return 0;
    }
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::World world;
    auto& save = world.Get<engine::SaveStore>();
    auto& prefs = world.Get<engine::PrefStore>();
    // A store the running game holds would take the reset in memory only: say so, change nothing.
    if (!save.Open(saveFile) || !save.isOpenOnDisk() || !prefs.Open(dir / game::kPrefsFileName) ||
        !prefs.isOpenOnDisk()) {
        std::cerr << "marbles: cannot open the stores in " << dir.string()
                  << " (is the game running?); nothing was reset\n";
        return 1;
    }
    const auto removed = game::NewBehaviourScript1::DeleteData(save, prefs);
    std::cout << "marbles: reset progress in " << dir.string() << "\n";
    if (removed.empty()) std::cout << "  removed nothing (it was already fresh)\n";
    for (const auto& key : removed) std::cout << "  removed " << key << "\n";
    std::cout << "  " << game::PrefKeys::IsShowRate << " set to 0 (the rating prompt may ask again)\n"
              << "  kept: coins, sound and vibration settings, KeyRating, Year\n";
    return 0;
}

}  // namespace app
