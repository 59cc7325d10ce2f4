#pragma once
#include <string>

#include "engine/core/signal.h"
#include "sdk/ads/ad_network_core.h"

namespace sdk::ads {

// A banner or MREC of the mediation stand-in. Creating it starts a load; it is drawn while it
// is loaded and shown. Creating it again replaces the old one.
class PlacedUnit {
public:
    PlacedUnit(AdNetworkCore& core, AdFormat format, std::string operationPrefix);

    void Create(std::string unitId);
    void Show();
    void Hide();
    bool created() const { return created_; }
    bool isLoaded() const { return loaded_; }
    bool visible() const { return visible_ && loaded_; }
    const std::string& unitId() const { return unitId_; }
    int creations() const { return creations_; }

    // Settings a banner takes (recorded; the house banner is always a strip at the bottom).
    void SetExtraParameter(std::string key, std::string value);
    void SetBackgroundColor(float r, float g, float b, float a);
    void SetWidth(float pixels) { width_ = pixels; }
    float width() const { return width_; }
    const std::string& extraParameters() const { return extras_; }

    engine::Signal<const std::string&> loaded;
    engine::Signal<const std::string&, const AdError&> loadFailed;
    std::function<void(const AdImpression&)> onRevenue;

private:
    void Draw();

    AdNetworkCore& core_;
    AdFormat format_;
    std::string prefix_;
    std::string unitId_;
    bool created_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool paidForCurrent_ = false;
    int creations_ = 0;
    float width_ = 0;
    std::string extras_;
    HouseCreative creative_;
};

}  // namespace sdk::ads
