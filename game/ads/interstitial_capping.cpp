/*
 * Decides whether an interstitial may show again and how long to wait after failed loads.
 */
#include "game/ads/interstitial_capping.h"

#include <algorithm>
#include <cmath>

namespace game {

bool PassesCapping(float now, float timeClose, float capping, float specialCapping, bool ignoreCapping,
                   bool special) {
    if (now >= timeClose + capping) return true;
    if (ignoreCapping) return true;
    // Closed at 100 with a special period of 20: 119 fails, 120 passes.
    return special && now >= timeClose + specialCapping;
}

// Attempt 3 waits 8 s; 0 or less waits 1 s.
double RetryDelaySeconds(int attempt) { return std::pow(2.0, std::clamp(attempt, 0, 6)); }

}  // namespace game
