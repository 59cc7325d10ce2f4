#pragma once

namespace engine {
class World;
}

namespace game {

// Keeps the screens clear of the banner: every screen that fills a canvas other than the ad
// canvas gives up `height` canvas units at its bottom (0 gives them back), so the banner never
// covers a bucket bar or a button.
void ReserveBottomBand(engine::World& world, float height);

}  // namespace game
