#pragma once
#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class NativeAdsUI;

// Fills a list slot with a native ad view: icon, headline, advertiser, a "Sponsored" mark and a
// call-to-action button, all hidden until an ad arrives. `onFilled` runs when one is drawn,
// so the slot can take its place in the list only then.
NativeAdsUI& BuildNativeAdView(engine::World& world, engine::GameObject& slot, std::function<void()> onFilled);

}  // namespace game
