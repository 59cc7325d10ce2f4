/*
 * Funnels focus loss, pause and quit into one save that writes only when the store reports unsaved
 * changes; regaining focus or resuming writes nothing.
 */
#include "game/app/pref_store_saver.h"

#include "engine/core/world.h"
#include "engine/store/pref_store.h"

namespace game {

void PrefStoreSaver::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

void PrefStoreSaver::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void PrefStoreSaver::OnApplicationQuit() { Save(); }

void PrefStoreSaver::Save() {
    auto& prefs = world().Get<engine::PrefStore>();
    if (prefs.HasUnsavedChanges()) prefs.Save();
}

}  // namespace game
