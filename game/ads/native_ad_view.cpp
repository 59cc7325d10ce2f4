/*
 * Builds the widgets of a native ad under a slot and gives their ids to a NativeAdsUI on the slot
 * itself. That component later requests the ad, fills the widgets and shows them. Only the content
 * child is hidden, not the slot, so the component keeps updating and can notice that its ad has
 * arrived.
 */
#include "game/ads/native_ad_view.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/ads/native_ads_ui.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace k = uikit::colors;

NativeAdsUI& BuildNativeAdView(engine::World& world, engine::GameObject& slot, std::function<void()> onFilled) {
    engine::GameObject& content = uikit::Filling(world, &slot.transform(), "Content");
    // With raycasts off, the panel lets touches through to what lies behind it; the other plain
    // images here do the same.
    uikit::AddImage(content, "Panel", k::kWhite).raycastTarget = false;
    engine::GameObject& icon = uikit::Placed(world, &content.transform(), "Icon", {0, 0.5f}, {30, 0}, {220, 220});
    uikit::AddImage(icon, "", k::kWhite).raycastTarget = false;
    engine::GameObject& headline = uikit::Placed(world, &content.transform(), "Headline", {0, 1}, {280, -40}, {560, 90});
    uikit::AddText(headline, "", 50, k::kInk, engine::TextAnchor::MiddleLeft, true);
    engine::GameObject& advertiser = uikit::Placed(world, &content.transform(), "Advertiser", {0, 1}, {280, -130}, {400, 60});
    uikit::AddText(advertiser, "", 38, k::kSoftInk, engine::TextAnchor::MiddleLeft);
    engine::GameObject& sponsored = uikit::Placed(world, &content.transform(), "Sponsored", {1, 1}, {-24, -24}, {220, 56});
    uikit::AddImage(sponsored, "Button", k::kYellow).raycastTarget = false;
    engine::GameObject& mark = uikit::Filling(world, &sponsored.transform(), "Label");
    uikit::AddText(mark, "Sponsored", 32, k::kInk, engine::TextAnchor::MiddleCenter, true);
    engine::GameObject& choices = uikit::Placed(world, &content.transform(), "AdChoices", {1, 0}, {-24, 24}, {48, 48});
    uikit::AddImage(choices, "", k::kSoftInk).raycastTarget = false;

    // Added before the button, whose press handler needs a handle to it.
    NativeAdsUI* view = &slot.AddComponent<NativeAdsUI>();
    const engine::Handle<NativeAdsUI> handle(view);
    engine::GameObject& cta = uikit::TextButton(world, &content.transform(), "BtnCallToAction", "", k::kGreen, {1, 0},
                                                {-100, 40}, {300, 110}, [handle] {
                                                    // The view may be gone by the time of a press; the
                                                    // handle then gives null.
                                                    if (NativeAdsUI* v = handle.Get()) v->Click();
                                                });
    // These ids must be set before Start and Fill run, as both look widgets up by them.
    view->_content = content.id();
    view->_icon = icon.id();
    view->_adChoices = choices.id();
    view->_adHeadline = headline.id();
    view->_adAdvertiser = advertiser.id();
    // The text goes to the button's first child, its label, or to the button itself if it has no
    // children.
    view->_adCallToAction = cta.transform().childCount() > 0 ? cta.transform().GetChild(0)->gameObject().id() : cta.id();
    view->onFilled = std::move(onFilled);
    content.SetActive(false);
    return *view;
}

}  // namespace game
