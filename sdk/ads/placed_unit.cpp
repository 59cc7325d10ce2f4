/*
 * Keeps a placed ad on the surface while two independent conditions hold: its load has succeeded
 * and Show was called. Whichever comes last triggers Draw, so Show may come before or after the
 * load's answer. Each creation is paid for at most once, however often it is hidden and shown
 * again.
 */
#include "sdk/ads/placed_unit.h"

namespace sdk::ads {

PlacedUnit::PlacedUnit(AdNetworkCore& core, AdFormat format, std::string operationPrefix)
    : core_(core), format_(format), prefix_(std::move(operationPrefix)) {}

void PlacedUnit::Create(std::string unitId) {
    if (created_ && visible_ && core_.surface()) core_.surface()->SetPlaced(format_, false, creative_);
    unitId_ = std::move(unitId);
    created_ = true;
    loaded_ = false;
    paidForCurrent_ = false;
    // The answer carries its creation number: after two quick Create calls the first answer holds
    // 1 against a count of 2 and is ignored.
    const int creation = ++creations_;
    core_.Answer(
        prefix_ + ".load", core_.profile().loadLatency,
        [this, creation] {
            if (creation != creations_) return;  // replaced meanwhile
            if (!core_.Fills()) {
                loadFailed.Emit(unitId_, AdError{204, "No fill"});
                return;
            }
            // Must be set before Draw, which checks it through visible().
            loaded_ = true;
            creative_ = core_.NextCreative();
            loaded.Emit(unitId_);
            Draw();
        },
        [this, creation](const AdError& error) {
            if (creation == creations_) loadFailed.Emit(unitId_, error);
        });
}

void PlacedUnit::Show() {
    visible_ = true;
    Draw();
}

void PlacedUnit::Hide() {
    // Read before visible_ is cleared, or the surface would not be told to remove the ad.
    const bool wasDrawn = visible();
    visible_ = false;
    if (wasDrawn && core_.surface()) core_.surface()->SetPlaced(format_, false, creative_);
}

void PlacedUnit::Draw() {
    if (!visible() || !core_.surface()) return;
    core_.surface()->SetPlaced(format_, true, creative_);
    if (!paidForCurrent_) {
        // Marked even without a revenue handler, so one attached later is not paid for an ad
        // already drawn.
        paidForCurrent_ = true;
        if (onRevenue) {
            // Copied now, so a Create before the next tick cannot change the unit id being
            // reported.
            const AdImpression paid{core_.profile().name, unitId_, format_, core_.profile().revenuePerImpression};
            core_.Later([this, paid] {
                if (onRevenue) onRevenue(paid);
            });
        }
    }
}

void PlacedUnit::SetExtraParameter(std::string key, std::string value) {
    // Entries join into one string, for example "a=1;b=2".
    if (!extras_.empty()) extras_ += ";";
    extras_ += key + "=" + value;
}

void PlacedUnit::SetBackgroundColor(float, float, float, float) {}

}  // namespace sdk::ads
