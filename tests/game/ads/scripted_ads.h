#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ads_service.h"
#include "game/services/next_frame_calls.h"

namespace game::test {

namespace detail {
struct OwnQueue {
    NextFrameCalls queue;
};
}  // namespace detail

// An ads service whose rewarded videos are ready (unless told otherwise) and never answer by
// themselves: each kept callback is answered by the test when it likes (once, twice, late or
// never). Interstitials, MREC calls and messages are recorded.
class ScriptedAds : private detail::OwnQueue, public NullAdsService {
public:
    ScriptedAds() : NullAdsService(queue) {}
    void ShowRewarded(std::function<void()> onReward, std::string_view) override { rewards.push_back(onReward); }
    bool AdsRewardedRedy() const override { return ready; }
    void ShowInterstitial(std::function<void()> done, std::string_view position, bool ignoreCapping,
                          bool isSpecialCapping) override {
        interstitials.push_back({std::string(position), ignoreCapping, isSpecialCapping, std::move(done)});
    }
    void ShowMRec() override { ++mrecShown; }
    void HideMRec() override { ++mrecHidden; }
    void ShowMessage(std::string_view m) override { messages.emplace_back(m); }

    struct Asked {
        std::string position;
        bool ignoreCapping, special;
        std::function<void()> done;
    };
    bool ready = true;
    std::vector<std::function<void()>> rewards;
    std::vector<Asked> interstitials;
    std::vector<std::string> messages;
    int mrecShown = 0, mrecHidden = 0;
};

}  // namespace game::test
