/*
 * Requests one native ad per view and draws it once it arrives. The load callback only stores the
 * ad and raises a flag; the next Update lowers the flag and calls Fill, which shows the content
 * and then tells the slot through onFilled. Clicks count only after that. The ad's texts are
 * capped and stripped of control characters before they are shown.
 */
#include "game/ads/native_ads_ui.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/image_store.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/services/services.h"
#include "game/ui/widget_sync.h"

namespace game {

// `max` counts characters, not bytes, and the dots come on top: "Colours" with 4 gives "Colo...".
// A text of exactly `max` characters stays whole, because the limit is checked only when one more
// follows.
std::string PlainCappedText(const std::string& text, size_t max) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 starts 2 bytes. A stray continuation byte such as
        // 0x80 gives 0 and ends the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) break;  // not UTF-8: stop at what was sound
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        if (chars == max) {
            out += "...";
            break;
        }
        out.append(text, i, len);
        i += len;
        ++chars;
    }
    return out;
}

void NativeAdsUI::Start() {
    if (!Services::Of(world()).ads().IsNoAds()) RequestNativeAd();
    if (engine::GameObject* content = world().Resolve(_content)) content->SetActive(false);
}

void NativeAdsUI::RequestNativeAd() {
    if (requested_) return;  // one request per view
    // An empty id returns before requested_ is set, so a later call may still make the request.
    const std::string unit = Services::Of(world()).remote().NATIVE_AD_UNIT_ID();
    if (unit.empty()) return;
    requested_ = true;
    const engine::Handle<NativeAdsUI> self(this);
    world().Get<AdNetworks>().second.LoadNative(
        unit,
        [self](std::shared_ptr<sdk::ads::NativeAd> ad) {
            if (NativeAdsUI* me = self.Get()) me->HandleNativeAdLoaded(std::move(ad));
        },
        [self](const sdk::ads::AdError&) {
            if (NativeAdsUI* me = self.Get()) me->HandleAdFailedToLoad();
        });
}

void NativeAdsUI::HandleNativeAdLoaded(std::shared_ptr<sdk::ads::NativeAd> ad) {
    nativeAd = std::move(ad);
    nativeAdLoaded = true;
}

// After a failure the content stays hidden, and requested_ stays set, so this view does not ask
// again.
void NativeAdsUI::HandleAdFailedToLoad() {}
void NativeAdsUI::AdLoader_OnNativeAdClicked() {}

void NativeAdsUI::Update() {
    if (!nativeAdLoaded) return;
    nativeAdLoaded = false;
    Fill();
}

void NativeAdsUI::Fill() {
    if (!nativeAd) return;
    engine::World& w = world();
    if (engine::GameObject* content = w.Resolve(_content)) content->SetActive(true);
    // A picture path wins over raw pixels, which are taken as a square of iconSize by iconSize.
    if (!nativeAd->picture.empty()) {
        SetImageSprite(w, _icon, nativeAd->picture, "the native ad's icon");
    } else if (engine::GameObject* icon = w.Resolve(_icon)) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
            const int size = nativeAd->iconSize;
            engine::Sprite sprite;
            // The component's index in the name keeps the icons of two live views apart.
            sprite.texture = w.Get<engine::ImageStore>().Create("native_ad_icon_" + std::to_string(id().index), size,
                                                                 size, nativeAd->iconRgba);
            sprite.size = glm::vec2(float(size));
            image->SetSprite(sprite);
        }
    }
    SetText(w, _adCallToAction, PlainCappedText(nativeAd->callToAction, kShortTextMax));
    SetText(w, _adHeadline, PlainCappedText(nativeAd->headline, kHeadlineMax));
    SetText(w, _adAdvertiser, PlainCappedText(nativeAd->advertiser, kShortTextMax));
    nativeAd->registered = {"icon", "adChoices", "headline", "callToAction", "advertiser"};
    filled_ = true;
    // Comes last, so the slot joins the list with its content already complete.
    if (onFilled) onFilled();
}

void NativeAdsUI::Click() {
    if (!filled_ || !nativeAd) return;
    ++nativeAd->clicks;
    AdLoader_OnNativeAdClicked();
}

}  // namespace game
