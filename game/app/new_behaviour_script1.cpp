/*
 * Resets a fixed list of saved keys and the rating preference, and logs the result. The member
 * DeleteData only fetches the two stores from the world and hands them to the static overload,
 * which does the work and can run without a component.
 */
#include "game/app/new_behaviour_script1.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/data/player_pref_parameter.h"

namespace game {

std::vector<std::string> NewBehaviourScript1::DeleteData(engine::SaveStore& save, engine::PrefStore& prefs) {
    const std::string keys[] = {KeySaveManager::KeyColorR, KeySaveManager::KeyColorG,
                                KeySaveManager::KeyColorB, KeySaveManager::KeyColorA,
                                KeySaveManager::KeyDate,   KeySaveManager::KeyDataProgressModels,
                                PlayerPrefParameter::MUSIC, KeySaveManager::KeyTut};
    std::vector<std::string> removed;
    for (const std::string& key : keys) {
        // Only keys that exist are deleted and reported, so a reset repeated with nothing saved in
        // between returns an empty list.
        if (!save.Exists(key)) continue;
        save.Delete(key);
        removed.push_back(key);
    }
    // Written whether or not any key was removed; 0 is the value PanelRating::CheckShow treats as
    // never answered.
    prefs.SetInt(PrefKeys::IsShowRate, 0);
    prefs.Save();
    return removed;
}

void NewBehaviourScript1::DeleteData() {
    const auto removed = DeleteData(world().Get<engine::SaveStore>(), world().Get<engine::PrefStore>());
    engine::Log().info("DeleteData: {} keys removed, {} = 0", removed.size(), PrefKeys::IsShowRate);
}

void NewBehaviourScript1::SetUI() { engine::Log().info(" thoi gian {}", clock().time()); }

}  // namespace game
