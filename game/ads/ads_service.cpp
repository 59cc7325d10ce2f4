/*
 * Without an ad layer, flows still continue: an interstitial's continuation is posted to the next
 * frame, and messages are logged.
 */
#include "game/ads/ads_service.h"

#include "engine/log/log.h"
#include "game/services/next_frame_calls.h"

namespace game {

void NullAdsService::ShowInterstitial(std::function<void()> done, std::string_view, bool, bool) {
    if (done) nextFrame_.Post(std::move(done));
}

void NullAdsService::ShowMessage(std::string_view message) { engine::Log().info("Message: {}", message); }

}  // namespace game
