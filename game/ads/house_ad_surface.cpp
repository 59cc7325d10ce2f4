/*
 * Builds the ad widgets once, hidden, then fills and toggles them on demand. A full-screen card
 * starts in ShowFullScreen, ages in Update, which pays a reward once, and ends in CloseCard, which
 * a click goes through as well; cardShown_ guards all these steps. The toast runs on its own timer
 * beside the card. Banner and MREC have no timer and follow SetPlaced, while LateUpdate keeps the
 * band under the screens in step with the banner.
 */
#include "game/ads/house_ad_surface.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/ads/ad_test_panel.h"
#include "game/ads/banner_band.h"
#include "game/ui/ui_kit.h"
#include "game/ui/widget_sync.h"

namespace game {

namespace k = uikit::colors;
using sdk::ads::AdFormat;

namespace {

constexpr int kAdCanvasOrder = 1000;  // above every screen and popup

// An id that no longer resolves is passed over, so callers need not check that their widget still
// exists.
void SetActive(engine::World& world, engine::ObjectId id, bool active) {
    if (engine::GameObject* go = world.Resolve(id)) go->SetActive(active);
}

bool IsActive(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go && go->activeSelf();
}

engine::GameObject& AdBadge(engine::World& world, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos) {
    engine::GameObject& badge = uikit::Placed(world, parent, "AdBadge", anchor, pos, {110, 64});
    uikit::AddImage(badge, "Button", k::kYellow);
    engine::GameObject& label = uikit::Filling(world, &badge.transform(), "Label");
    uikit::AddText(label, "Ad", 40, k::kInk, engine::TextAnchor::MiddleCenter, true);
    return badge;
}

}  // namespace

HouseAdSurface& CreateHouseAdSurface(engine::World& world) {
    engine::GameObject& go = world.CreateObject("AdCanvas");
    go.AddComponent<engine::Canvas>().sortingOrder = kAdCanvasOrder;
    world.DontDestroyOnLoad(go);
    HouseAdSurface& surface = go.AddComponent<HouseAdSurface>();
    go.AddComponent<AdTestPanel>();
    return surface;
}

void HouseAdSurface::Awake() {
    // In drawing order: the full-screen card covers the banner; the MREC lies on the fake panel.
    BuildFakePanel();
    BuildBanner();
    BuildMrec();
    BuildCard();
    // Built last, so a toast is drawn over the full-screen card too.
    BuildToast();
}

void HouseAdSurface::BuildToast() {
    engine::World& w = world();
    engine::GameObject& pill = uikit::Placed(w, &transform(), "Toast", {0.5f, 0}, {0, 320}, {900, 120});
    uikit::AddImage(pill, "Button", glm::vec4(0.12f, 0.13f, 0.18f, 0.92f));
    toastRoot_ = pill.id();
    engine::GameObject& label = uikit::Filling(w, &pill.transform(), "Label", {30, 0}, {-30, 0});
    uikit::AddText(label, "", 40, k::kWhite);
    toastLabel_ = label.id();
    pill.SetActive(false);
}

// There is no queue: a new toast replaces the text and restarts the time. With 2.5 s each, a
// second toast 2 s after the first keeps the pill up until 4.5 s. `seconds` must be above 0, as
// Update hides the pill only when a positive time runs down.
void HouseAdSurface::ShowToast(const std::string& text, double seconds) {
    toastText_ = text;
    toastLeft_ = seconds;
    SetText(world(), toastLabel_, text);
    SetActive(world(), toastRoot_, true);
}

bool HouseAdSurface::toastShown() const { return IsActive(world(), toastRoot_); }

void HouseAdSurface::BuildFakePanel() {
    engine::World& w = world();
    engine::GameObject& root = uikit::Shade(w, &transform(), "FakeInterstitial");
    fakePanel = root.id();
    AdBadge(w, &root.transform(), {0, 1}, {40, -120});
    engine::GameObject& note = uikit::Placed(w, &root.transform(), "Note", {0.5f, 1}, {0, -140}, {700, 80});
    uikit::AddText(note, "Advertisement", 44, k::kWhite);
    fakeClose = uikit::IconButton(w, &root.transform(), "BtnClose", "close", k::kSoftInk, {1, 1}, {-40, -100}, 120,
                                  [this] {
                                      // Looked up at the press, so the callback may be set,
                                      // changed or cleared after the panel is built.
                                      if (onFakeClose) onFakeClose();
                                  })
                    .id();
    root.SetActive(false);
}

// Built with empty texts, which ShowFullScreen and RefreshCardTexts fill for each card. The ids
// kept here are the ones those methods write to.
void HouseAdSurface::BuildCard() {
    engine::World& w = world();
    engine::GameObject& root = uikit::Shade(w, &transform(), "AdCard");
    cardRoot = root.id();
    engine::GameObject& panel = uikit::Placed(w, &root.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {960, 1500});
    uikit::AddImage(panel, "Panel", k::kWhite);
    cardBadge_ = AdBadge(w, &panel.transform(), {0, 1}, {40, -40}).id();
    engine::GameObject& picture = uikit::Placed(w, &panel.transform(), "Picture", {0.5f, 0.5f}, {0, 170}, {760, 760});
    uikit::AddImage(picture, "", k::kWhite);
    cardPicture_ = picture.id();
    engine::GameObject& headline = uikit::Placed(w, &panel.transform(), "Headline", {0.5f, 0.5f}, {0, -330}, {880, 110});
    uikit::AddText(headline, "", 64, k::kInk, engine::TextAnchor::MiddleCenter, true);
    cardHeadline_ = headline.id();
    // The button and a script both end in ClickCard, so they leave the same record and fire the
    // same events.
    uikit::TextButton(w, &panel.transform(), "BtnOpen", "Play it", k::kGreen, {0.5f, 0}, {0, 170}, {560, 150},
                      [this] { ClickCard(); });
    engine::GameObject& countdown = uikit::Placed(w, &panel.transform(), "Countdown", {0.5f, 0}, {0, 60}, {880, 80});
    uikit::AddText(countdown, "", 44, k::kSoftInk);
    cardCountdown_ = countdown.id();
    cardClose_ = uikit::IconButton(w, &panel.transform(), "BtnClose", "close", k::kSoftInk, {1, 1}, {-40, -40}, 120,
                                   [this] { CloseCard(); })
                     .id();
    root.SetActive(false);
}

void HouseAdSurface::BuildBanner() {
    engine::World& w = world();
    // The strip's height is the constant LateUpdate reserves under the screens; if the two
    // differed, the banner would cover buttons or leave a gap.
    engine::GameObject& strip = uikit::Placed(w, &transform(), "AdBanner", {0.5f, 0}, {0, 0}, {1080, kBannerHeight});
    uikit::AddImage(strip, "", glm::vec4(0.08f, 0.09f, 0.14f, 1.0f));
    bannerRoot = strip.id();
    AdBadge(w, &strip.transform(), {0, 0.5f}, {24, 0});
    engine::GameObject& pic = uikit::Placed(w, &strip.transform(), "Picture", {0, 0.5f}, {150, 0}, {120, 120});
    uikit::AddImage(pic, "", k::kWhite);
    bannerPicture_ = pic.id();
    engine::GameObject& headline = uikit::Placed(w, &strip.transform(), "Headline", {0, 0.5f}, {290, 0}, {560, 80});
    uikit::AddText(headline, "", 42, k::kWhite, engine::TextAnchor::MiddleLeft, true);
    bannerHeadline_ = headline.id();
    engine::GameObject& play = uikit::Placed(w, &strip.transform(), "Play", {1, 0.5f}, {-24, 0}, {190, 96});
    uikit::AddImage(play, "Button", k::kGreen);
    engine::GameObject& playLabel = uikit::Filling(w, &play.transform(), "Label");
    uikit::AddText(playLabel, "Play", 40, k::kWhite, engine::TextAnchor::MiddleCenter, true);
    strip.SetActive(false);
}

// With a band of 150 units, the card's vertical offset from the bottom is 170, which leaves 20
// units between it and the banner.
void HouseAdSurface::BuildMrec() {
    engine::World& w = world();
    // Low on the screen, above the banner's band: the popups it shows under keep their
    // buttons above it.
    engine::GameObject& card =
        uikit::Placed(w, &transform(), "AdMrec", {0.5f, 0}, {0, kBannerHeight + 20}, {720, 600});
    uikit::AddImage(card, "Panel", k::kWhite);
    mrecRoot = card.id();
    AdBadge(w, &card.transform(), {0, 1}, {30, -30});
    engine::GameObject& pic = uikit::Placed(w, &card.transform(), "Picture", {0.5f, 0.5f}, {0, 50}, {380, 380});
    uikit::AddImage(pic, "", k::kWhite);
    mrecPicture_ = pic.id();
    engine::GameObject& headline = uikit::Placed(w, &card.transform(), "Headline", {0.5f, 0}, {0, 50}, {680, 80});
    uikit::AddText(headline, "", 44, k::kInk, engine::TextAnchor::MiddleCenter, true);
    mrecHeadline_ = headline.id();
    card.SetActive(false);
}

// Shared by the card, the banner and the MREC. A headline "Rocket" gives "Colour the Rocket!"; an
// empty one gives the general line. An empty picture leaves the image as it was.
void HouseAdSurface::FillCreative(engine::ObjectId picture, engine::ObjectId headline,
                                  const sdk::ads::HouseCreative& c) {
    if (!c.picture.empty()) SetImageSprite(world(), picture, c.picture, "the house ad's picture");
    SetText(world(), headline, c.headline.empty() ? "A new model to colour" : "Colour the " + c.headline + "!");
}

// On false nothing is stored and none of the passed events will run, so the caller has to treat it
// as an ad that was not shown. On true, the flags and the time of the card before are reset first,
// so they can't open the close button or block the reward of this one.
bool HouseAdSurface::ShowFullScreen(const FullScreenCard& card, FullScreenEvents events) {
    if (cardShown_) return false;  // one full-screen ad at a time
    card_ = card;
    events_ = std::move(events);
    cardShown_ = true;
    rewardPaid_ = false;
    clickedCard_ = false;
    shownFor_ = 0;
    FillCreative(cardPicture_, cardHeadline_, card.creative);
    SetActive(world(), cardRoot, true);
    // Hidden only until RefreshCardTexts decides, a line below: a card closable after 0 s gets its
    // button back within this same call.
    SetActive(world(), cardClose_, false);
    RefreshCardTexts();
    return true;
}

// A rewarded card counts down to its reward, any other to its close button. With a reward after 30
// s and closing after 5 s, 12.4 s in gives 17.6, although the button is already there. Never below
// 0.
double HouseAdSurface::cardSecondsLeft() const {
    const double until = card_.rewardAfterSeconds > 0 ? card_.rewardAfterSeconds : card_.closableAfterSeconds;
    return std::max(0.0, until - shownFor_);
}

bool HouseAdSurface::closeShown() const { return cardShown_ && IsActive(world(), cardClose_); }
bool HouseAdSurface::bannerShown() const { return IsActive(world(), bannerRoot); }
bool HouseAdSurface::mrecShown() const { return IsActive(world(), mrecRoot); }

void HouseAdSurface::RefreshCardTexts() {
    // Rounded up, so 17.6 reads 18 and the last fraction still reads 1; 0 comes only when the time
    // is really over.
    const int left = int(std::ceil(cardSecondsLeft()));
    std::string text;
    if (card_.rewardAfterSeconds > 0) {
        text = rewardPaid_ ? "Reward earned! Close the ad to collect it."
                           : fmt::format("Reward in {} s", left);
    } else {
        text = left > 0 ? fmt::format("You can close this ad in {} s", left) : "Thanks for watching";
    }
    SetText(world(), cardCountdown_, text);
    // A rewarded card may be closed early too; it then pays nothing.
    const bool closable = shownFor_ >= card_.closableAfterSeconds || rewardPaid_;
    // A paid reward also opens the button, even if the card's closing time is longer than its
    // reward time.
    SetActive(world(), cardClose_, closable);
}

void HouseAdSurface::Update() {
    // Comes before the card check, so a toast also runs out when no card is up.
    if (toastLeft_ > 0) {
        toastLeft_ -= clock().unscaledDeltaTime();
        if (toastLeft_ <= 0) SetActive(world(), toastRoot_, false);
    }
    if (!cardShown_) return;
    // Ads run on real time: a game paused under the card keeps counting here.
    shownFor_ += clock().unscaledDeltaTime();
    if (card_.rewardAfterSeconds > 0 && !rewardPaid_ && shownFor_ >= card_.rewardAfterSeconds) {
        // Set before the callback, so the reward is paid once per card even if the callback leads
        // back here.
        rewardPaid_ = true;
        if (events_.rewardEarned) events_.rewardEarned();
    }
    RefreshCardTexts();
}

// The target is recorded and `clicked` runs while the card is still up; CloseCard then does the
// closing and opens the model, relying on clickedCard_ being set by now.
void HouseAdSurface::ClickCard() {
    if (!cardShown_) return;
    clickedCard_ = true;
    clicks_.push_back(card_.creative.target);
    if (events_.clicked) events_.clicked();
    CloseCard();
}

// The check at the top makes a second call harmless, so `closed` runs once per card. A rewarded
// card closed before its time ends here as well, without rewardEarned having run.
void HouseAdSurface::CloseCard() {
    if (!cardShown_) return;
    cardShown_ = false;
    SetActive(world(), cardRoot, false);
    // The callback is moved out and the state cleared before it runs, so it may call
    // ShowFullScreen for the next ad without being refused or having its new events wiped.
    auto closed = std::move(events_.closed);
    events_ = {};
    if (closed) closed();
    // Opened after `closed`, so whoever showed the ad has finished with it before the model takes
    // over.
    if (clickedCard_ && openModel && !card_.creative.target.empty()) openModel(card_.creative.target);
}

// Any format other than Banner lands on the MREC card. Hiding ignores the creative and leaves the
// old picture and headline in place, as the next show fills them again.
void HouseAdSurface::SetPlaced(AdFormat format, bool visible, const sdk::ads::HouseCreative& creative) {
    const bool banner = format == AdFormat::Banner;
    if (visible) FillCreative(banner ? bannerPicture_ : mrecPicture_, banner ? bannerHeadline_ : mrecHeadline_, creative);
    SetActive(world(), banner ? bannerRoot : mrecRoot, visible);
}

// Runs every frame, so once the banner is hidden the next pass writes 0 and the screens get their
// band back.
void HouseAdSurface::LateUpdate() {
    // Screens built or loaded since keep clear of the banner too.
    ReserveBottomBand(world(), bannerShown() ? kBannerHeight : 0.0f);
}

}  // namespace game
