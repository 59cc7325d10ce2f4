#include "game/services/services.h"

#include "engine/core/world.h"

namespace game {

Services::Services(engine::World& world)
    : engine::Subsystem(world),
      remote_(std::make_unique<NullRemoteValues>()),
      ads_(std::make_unique<NullAdsService>(nextFrame_)),
      analytics_(std::make_unique<NullAnalytics>()),
      feedback_(std::make_unique<NullSessionFeedback>()) {}

Services& Services::Of(engine::World& world) { return world.Get<Services>(); }

}  // namespace game
