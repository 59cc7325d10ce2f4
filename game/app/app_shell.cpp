/*
 * Puts the app-wide components on one object that scene loads don't destroy.
 */
#include "game/app/app_shell.h"

#include "engine/core/world.h"
#include "game/app/developer_panel.h"
#include "game/app/pref_store_saver.h"
#include "game/app/scene_loaded.h"

namespace game {

void SetUpAppShell(engine::World& world) {
    // A SceneLoaded component already in the world marks the shell as made.
    if (world.FindObjectOfType<SceneLoaded>(true)) return;
    engine::GameObject& shell = world.CreateObject("AppShell");
    world.DontDestroyOnLoad(shell);
    shell.AddComponent<SceneLoaded>();
    shell.AddComponent<PrefStoreSaver>();
    shell.AddComponent<DeveloperPanel>();
}

}  // namespace game
