#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// The ad layer as the dump shows it: null without one, else the network's state, each format
// (loaded, shown), the capping clock, the flags, what is on screen and the last ad events.
nlohmann::ordered_json DumpAds(engine::World& world);

}  // namespace game
