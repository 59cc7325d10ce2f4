#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// What a player would see of the game now, for scripted play and bug reports. Read only.
//   "screens", "popups": object paths of what is shown, topmost first;
//   "session": null outside a session, else the model, the current part, the selected colour,
//     the buckets in bar order, auto-fill and its cooldown, the progress bar, the in-memory
//     record of the model, the view's field of view and the model's rotation;
//   "progress": the progress record as stored (null when none is);
//   "coins": the balance as the game reads it;
//   "analytics": the events sent since the game scene was loaded, oldest first;
//   "services": each outside service (null, installed, or its own state), and the faults set;
//   "notifications": the reminder plan and what was delivered (see DumpNotifications).
nlohmann::ordered_json DumpState(engine::World& world);

}  // namespace game
