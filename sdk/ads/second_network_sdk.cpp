/*
 * Hands out single-use ad objects through load callbacks and reports each show through handlers on
 * the object itself. A load request goes through the core's queue, and its answer builds the ad,
 * which then keeps a reference to that core, so the SDK must outlive the ads it gave out. Show
 * passes a card to the surface and turns the surface's events into handler calls in a later tick.
 * Native ads have no show step: they are filled with texts and a generated icon and given to the
 * caller.
 */
#include "sdk/ads/second_network_sdk.h"

#include <algorithm>
#include <cmath>

namespace sdk::ads {

SecondFullScreenAd::SecondFullScreenAd(AdNetworkCore& core, AdFormat format, std::string unitId,
                                       HouseCreative creative, std::string operationPrefix)
    : core_(core), format_(format), unitId_(std::move(unitId)), creative_(std::move(creative)),
      prefix_(std::move(operationPrefix)) {}

std::string SecondFullScreenAd::ResponseInfo() const {
    return "{ network: " + core_.profile().name + ", unit: " + unitId_ + ", creative: " + creative_.target + " }";
}

void SecondFullScreenAd::Fire(const std::function<void()>& handler) {
    // Queued callbacks watch the ad without owning it. If the last owner lets go before the tick,
    // the lock fails and the handler, which may use the ad's `this`, is not run.
    std::weak_ptr<bool> alive = alive_;
    core_.Later([alive, handler] {
        if (alive.lock() && handler) handler();
    });
}

void SecondFullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    if (!CanShowAd()) {
        // The handler member is looked up on delivery, not here, so one assigned right after Show
        // is still called.
        Fire([this] {
            if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(AdError{-1, "The ad was already shown"});
        });
        return;
    }
    // Spent before the outcome is known: a show that fails or gets no answer also uses up the ad,
    // and the caller has to load another.
    shown_ = true;
    const Outcome outcome = core_.Decide(prefix_ + ".show");
    if (outcome.kind == Outcome::Kind::Never) return;
    if (outcome.kind == Outcome::Kind::Fail || !core_.surface()) {
        const AdError error = outcome.kind == Outcome::Kind::Fail ? outcome.error : AdError{-3, "Nowhere to show the ad"};
        Fire([this, error] {
            if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(error);
        });
        return;
    }
    const AdSurface::FullScreenCard card = core_.CardFor(format_, creative_);
    AdSurface::FullScreenEvents events;
    events.clicked = [this] { Fire([this] { if (OnAdClicked) OnAdClicked(); }); };
    std::weak_ptr<bool> alive = alive_;
    // Queued directly because this callback takes a Reward, which Fire cannot pass. The surface's
    // events use `this` when they fire, so the ad must be kept alive while its card is up.
    events.rewardEarned = [this, alive, onReward] {
        core_.Later([alive, onReward] {
            if (alive.lock() && onReward) onReward(Reward{});
        });
    };
    events.closed = [this] { Fire([this] { if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed(); }); };
    if (!core_.surface()->ShowFullScreen(card, std::move(events))) {
        Fire([this] {
            if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(AdError{-3, "The ad could not be shown"});
        });
        return;
    }
    // Micros are millionths of the currency unit: 0.002 becomes 2000. Rounding keeps a product
    // just under a whole number from losing one.
    const auto micros = int64_t(std::llround(core_.profile().revenuePerImpression * 1e6));
    // These three are queued with the same due time, so they arrive in one tick in this order:
    // opened, impression, paid.
    Fire([this] { if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened(); });
    Fire([this] { if (OnAdImpressionRecorded) OnAdImpressionRecorded(); });
    Fire([this, micros] { if (OnAdPaid) OnAdPaid(micros, "USD"); });
}

SecondNetworkSdk::SecondNetworkSdk(NetworkProfile profile, uint64_t seed) : core_(std::move(profile), seed) {}

void SecondNetworkSdk::LoadFullScreen(AdFormat format, const std::string& unitId, const char* prefix,
                                      FullScreenLoaded done) {
    // Counts requests, including those that later fail or get no answer.
    ++loadsRequested_;
    const std::string op = std::string(prefix) + ".load";
    core_.Answer(
        op, core_.profile().loadLatency,
        [this, format, unitId, prefix, done] {
            if (!core_.Fills()) {
                done(nullptr, AdError{3, "No fill"});
                return;
            }
            done(std::make_shared<SecondFullScreenAd>(core_, format, unitId, core_.NextCreative(), prefix), std::nullopt);
        },
        [done](const AdError& error) {
            // A Fail outcome whose error was left at its defaults lands here, so `done` must cope
            // with both arguments being empty.
            if (error.code == 0 && error.message.empty()) {
                done(nullptr, std::nullopt);
                return;
            }
            done(nullptr, error);
        });
}

void SecondNetworkSdk::LoadAppOpen(const std::string& unitId, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::AppOpen, unitId, "ads2.appopen", std::move(done));
}
void SecondNetworkSdk::LoadInterstitial(const std::string& unitId, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Interstitial, unitId, "ads2.interstitial", std::move(done));
}
void SecondNetworkSdk::LoadRewarded(const std::string& unitId, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Rewarded, unitId, "ads2.rewarded", std::move(done));
}

void SecondNetworkSdk::LoadNative(const std::string& unitId, std::function<void(std::shared_ptr<NativeAd>)> loaded,
                                  std::function<void(const AdError&)> failed) {
    ++loadsRequested_;
    core_.Answer(
        "ads2.native.load", core_.profile().loadLatency,
        [this, loaded, failed] {
            if (!core_.Fills()) {
                if (failed) failed(AdError{3, "No fill"});
                return;
            }
            const HouseCreative creative = core_.NextCreative();
            auto ad = std::make_shared<NativeAd>();
            // The headline is empty when the inventory has no ads, and the general text takes its
            // place.
            ad->headline = creative.headline.empty() ? "A new model to colour" : "Colour the " + creative.headline;
            ad->callToAction = "Play";
            ad->advertiser = "Marbles";
            ad->target = creative.target;
            ad->picture = creative.picture;
            // Comes after the headline is set, because that text picks the colour: equal headlines
            // give equal icons.
            ad->iconRgba = GenerateIcon(ad->headline, ad->iconSize);
            if (loaded) loaded(ad);
        },
        failed);
}

std::vector<uint8_t> GenerateIcon(const std::string& seedText, int size) {
    // FNV-1a hash of the text; unsigned overflow wraps, as the method expects.
    uint32_t h = 2166136261u;
    for (unsigned char c : seedText) h = (h ^ c) * 16777619u;
    // Maps the hash to a hue from 0 up to 6, one unit per 60 degrees: a remainder of 120 gives 2.
    const float hue = float(h % 360) / 60.0f;
    // HSV to RGB at full value and 0.45 saturation, so channels stay between 0.55 and 1. For hue
    // 2, red has k = 1 and gives 0.55, green has k = 5 and gives 1, blue has k = 3 and gives 0.55:
    // a pale green.
    auto channel = [&](float offset) {
        const float k = std::fmod(offset + hue, 6.0f);
        return 1.0f - 0.45f * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    const float r = channel(5), g = channel(3), b = channel(1);
    // Starts fully transparent, so pixels skipped outside the circle need no writing.
    std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre in radii. At size 64 the centre is 31.5, and the corner
            // pixel lies at about 1.41, outside the circle.
            const float d = std::hypot(x - c, y - c) / c;
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            if (d > 1.0f) continue;
            const float light = d < 0.45f ? 1.0f : 0.85f;  // a lighter marble in the middle
            p[0] = uint8_t(255 * std::min(1.0f, r * light + (1 - light)));
            p[1] = uint8_t(255 * std::min(1.0f, g * light + (1 - light)));
            p[2] = uint8_t(255 * std::min(1.0f, b * light + (1 - light)));
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace sdk::ads
