#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "sdk/ads/ad_surface.h"

namespace game {

// Draws the stand-in networks' ads as honest house ads on a top canvas: a full-screen card
// promoting one of our own models (picture, name, a button that opens it), labelled "Ad",
// with a countdown and a close button; a rewarded card says how long until the reward; the
// banner is a labelled strip at the bottom, the MREC a labelled card in the middle.
class HouseAdSurface : public engine::Component, public sdk::ads::AdSurface {
public:
    // Height of the banner's band in canvas units; screens keep their buttons above it.
    static constexpr float kBannerHeight = 150.0f;

    bool ShowFullScreen(const FullScreenCard& card, FullScreenEvents events) override;
    void SetPlaced(sdk::ads::AdFormat format, bool visible, const sdk::ads::HouseCreative& creative) override;

    // A short message over everything for `seconds` of real time (the system toast).
    void ShowToast(const std::string& text, double seconds = 2.5);
    const std::string& toastText() const { return toastText_; }
    bool toastShown() const;

    // The player's side of a card on screen (buttons, scripts, tests).
    void ClickCard();
    void CloseCard();
    bool cardShown() const { return cardShown_; }
    bool closeShown() const;
    bool bannerShown() const;
    bool mrecShown() const;
    const std::string& cardTarget() const { return card_.creative.target; }
    sdk::ads::AdFormat cardFormat() const { return card_.format; }
    double cardSecondsLeft() const;
    // Models the cards' buttons asked to open, in order.
    const std::vector<std::string>& clicks() const { return clicks_; }
    // Opens a promoted model ("CATEGORY/MODEL") after its card closed; unset: only recorded.
    std::function<void(const std::string&)> openModel;

    // The fake interstitial's full-screen panel (under the MREC) and its close button.
    engine::ObjectId fakePanel;
    engine::ObjectId fakeClose;
    std::function<void()> onFakeClose;

    engine::ObjectId cardRoot;
    engine::ObjectId bannerRoot;
    engine::ObjectId mrecRoot;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BuildFakePanel();
    void BuildCard();
    void BuildBanner();
    void BuildMrec();
    void BuildToast();
    void RefreshCardTexts();
    void FillCreative(engine::ObjectId picture, engine::ObjectId headline, const sdk::ads::HouseCreative& c);

    FullScreenCard card_;
    FullScreenEvents events_;
    bool cardShown_ = false;
    bool rewardPaid_ = false;
    bool clickedCard_ = false;
    double shownFor_ = 0;
    std::vector<std::string> clicks_;
    std::string toastText_;
    double toastLeft_ = 0;
    engine::ObjectId toastRoot_, toastLabel_;

    engine::ObjectId cardPicture_, cardHeadline_, cardCountdown_, cardClose_, cardBadge_;
    engine::ObjectId bannerHeadline_, bannerPicture_;
    engine::ObjectId mrecHeadline_, mrecPicture_;
};

// A top canvas with the surface on it, kept across scene loads.
HouseAdSurface& CreateHouseAdSurface(engine::World& world);

}  // namespace game
