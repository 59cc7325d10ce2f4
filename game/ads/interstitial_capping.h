#pragma once

namespace game {

// Whether an interstitial may be shown at game time `now`: the normal capping period since
// `timeClose` has passed, capping is ignored, or the special flag is set and the (shorter)
// special period has passed. Sums in single precision, as the capping clock is kept.
bool PassesCapping(float now, float timeClose, float capping, float specialCapping, bool ignoreCapping,
                   bool special);

// Seconds before the next load after `attempt` consecutive failures: 2, 4, ... 64, then 64.
double RetryDelaySeconds(int attempt);

}  // namespace game
