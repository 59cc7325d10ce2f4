#pragma once
#include "game/ads/ads_settings.h"

namespace engine {
class World;
}

namespace game {

class AdsManager;
struct Catalogue;

// Puts the ad layer into the world: both stand-in networks configured from the settings and
// stocked with house ads of the catalogue's models, the house-ad surface on a top canvas, the
// ads managers on a persistent object, and `AdsManager` installed as the world's ads service.
AdsManager& InstallAds(engine::World& world, const AdsSettings& settings, const Catalogue* catalogue);
// The same with the ad keys and units of the world's settings file.
AdsManager& InstallAds(engine::World& world, const Catalogue* catalogue);

}  // namespace game
