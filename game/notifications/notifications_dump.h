#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// The reminders as the state dump shows them: "planned" (not yet due), "next" (the listing
// line of the next one, or null), "delivered" (title and "desktop" or "banner", oldest first),
// "missed" and "banner" (the in-game banner: shown, title).
nlohmann::ordered_json DumpNotifications(engine::World& world);

}  // namespace game
