#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace sdk::ads {
struct NativeAd;
}

namespace game {

// A list slot filled by a native ad of the second network: icon, headline, call to action,
// advertiser and a "Sponsored" mark. Its content stays hidden (and takes no space) until an
// ad has arrived; the ad is drawn on the main thread's next frame.
class NativeAdsUI : public engine::Component {
public:
    engine::ObjectId _content;
    engine::ObjectId _icon;
    engine::ObjectId _adChoices;
    engine::ObjectId _adHeadline;
    engine::ObjectId _adCallToAction;
    engine::ObjectId _adAdvertiser;
    bool nativeAdLoaded = false;
    std::shared_ptr<sdk::ads::NativeAd> nativeAd;

    // Longest texts drawn; longer ones are cut with an ellipsis.
    static constexpr size_t kHeadlineMax = 40;
    static constexpr size_t kShortTextMax = 20;

    // Runs once the view has drawn an ad (the slot can make room for it then).
    std::function<void()> onFilled;

    void RequestNativeAd();
    void HandleNativeAdLoaded(std::shared_ptr<sdk::ads::NativeAd> ad);
    void HandleAdFailedToLoad();
    void AdLoader_OnNativeAdClicked();
    // The player tapped the ad (its button or its texts).
    void Click();
    bool filled() const { return filled_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Fill();
    bool filled_ = false;
    bool requested_ = false;
};

// Plain text fit for a label: control characters dropped, cut to `max` characters (UTF-8 safe).
std::string PlainCappedText(const std::string& text, size_t max);

}  // namespace game
