#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ads_service.h"
#include "game/services/next_frame_calls.h"

namespace game::test {

// An ads service whose rewarded videos are always ready and answer only when the test says:
// each reward callback is kept, to be run once, twice, late or never.
struct OwnNextFrameQueue {
    NextFrameCalls queue;
};
class KeptRewardsAds : private OwnNextFrameQueue, public NullAdsService {
public:
    KeptRewardsAds() : NullAdsService(queue) {}
    void ShowRewarded(std::function<void()> onReward, std::string_view) override { rewards.push_back(onReward); }
    bool AdsRewardedRedy() const override { return true; }

    std::vector<std::function<void()>> rewards;
};

}  // namespace game::test
