#pragma once
#include <functional>

#include "sdk/ads/ad_types.h"

namespace sdk::ads {

// Where the stand-ins draw their cards. The game implements it on a top canvas; tests record.
class AdSurface {
public:
    struct FullScreenEvents {
        std::function<void()> clicked;      // the card's button was pressed
        std::function<void()> rewardEarned; // a rewarded card was watched to the end
        std::function<void()> closed;       // the card is gone
    };
    struct FullScreenCard {
        AdFormat format = AdFormat::Interstitial;
        HouseCreative creative;
        double closableAfterSeconds = 3;
        double rewardAfterSeconds = 0;  // 0: no reward on this card
    };

    virtual ~AdSurface() = default;
    // False when the card cannot be shown now (the network reports a display failure).
    virtual bool ShowFullScreen(const FullScreenCard& card, FullScreenEvents events) = 0;
    // A placed format (banner, MREC) shown or hidden; `creative` only matters when shown.
    virtual void SetPlaced(AdFormat format, bool visible, const HouseCreative& creative) = 0;
};

}  // namespace sdk::ads
