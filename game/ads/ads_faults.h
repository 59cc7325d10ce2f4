#pragma once
#include "sdk/ads/ad_network_core.h"

namespace engine {
class FaultInjector;
}

namespace game {

// The stand-in networks' operations ("ads.interstitial.load", "ads2.appopen.show", ...) go as
// the world's fault injector says. The networks run on real time, so a late answer waits real
// seconds whichever clock the fault names.
sdk::ads::OutcomeSource OutcomesFrom(engine::FaultInjector& faults);

}  // namespace game
