// What the catalogue screen tests share: the record as stored, and the list's entries as a
// player sees them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {

using TC = TypeCatergory;
using TM = TypeModel;

inline std::optional<DataCatergory> Stored(engine::World& world) {
    world.Get<ProgressRecord>().Flush();  // a write in progress is on disk first
    return ProgressRecordStore::Load(world.Get<engine::SaveStore>());
}

// The names of the shown children of the object at `path`.
inline std::vector<std::string> Children(ScreensScene& scene, const std::string& path) {
    std::vector<std::string> out;
    if (engine::GameObject* go = scene.Find(path))
        for (engine::Transform* c : go->transform().children())
            if (c->gameObject().activeSelf()) out.push_back(c->gameObject().name());
    return out;
}

// The entries that are tiles, without placeholders and ad slots.
inline std::vector<std::string> TilesOnly(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e != "CommingSun" && e != "AdsNative") out.push_back(e);
    return out;
}

// Entries as the player sees them: T a tile, C a coming-soon placeholder, A a native-ad slot.
inline std::string Pattern(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) out += e == "AdsNative" ? 'A' : e == "CommingSun" ? 'C' : 'T';
    return out;
}

}  // namespace game::test
