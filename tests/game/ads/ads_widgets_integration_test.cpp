// The countdown warning, the ad break and the native ad view.
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads_break.h"
#include "game/ads/ads_warning.h"
#include "game/ads/native_ad_view.h"
#include "game/ads/native_ads_ui.h"
#include "game/ui/ui_kit.h"
#include "tests/game/ads/ads_world.h"

namespace game::test {
namespace {

using Kind = sdk::ads::Outcome::Kind;

class AdsWidgetsTest : public AdsWorld {};

TEST_F(AdsWidgetsTest, WarningCountsDownThreeToZeroOneSecondApartThenSlidesOut) {
    engine::GameObject& go = uikit::Placed(world, nullptr, "AdsWarning", {0.5f, 1}, {0, 200}, {600, 100});
    engine::GameObject& label = uikit::Filling(world, &go.transform(), "Text");
    engine::Text& text = uikit::AddText(label, "", 40, uikit::colors::kInk);
    AdsWarning& warning = go.AddComponent<AdsWarning>();
    // The warning finds its label through this id, so it is set before the first frame runs the
    // component.
    warning._tmpContent = label.id();
    Frame();
    std::vector<std::string> seen;
    // Sends the loop's announcement by hand, so no loop or ad is needed.
    AdsManager::OnPrepareShowLoopIntersAds().Emit(true);
    for (int i = 0; i < 5 * 60; ++i) {
        // Records a text only when it changes, and reads it before the frame. The label starts
        // empty, so the signal itself must already have written "3s", or an empty text would come
        // first in the list.
        if (seen.empty() || seen.back() != text.text()) seen.push_back(text.text());
        Frame();
    }
    const std::vector<std::string> expected = {"Ads start after : 3s", "Ads start after : 2s", "Ads start after : 1s",
                                               "Ads start after : 0s"};
    EXPECT_EQ(seen, expected);
    // The five seconds run above also cover the slide back to the hidden position.
    EXPECT_NEAR(engine::RectTransform::Of(go).anchoredPosition().y, warning._posHide.y, 1e-3);
}

TEST_F(AdsWidgetsTest, AdBreakWithNothingReadyStillRunsItsAction) {
    Fault("ads.interstitial.load", {Kind::Never, {}, 0});
    // The MREC has to be missing as well, because a loaded one would let the fake interstitial
    // stand in for the real ad.
    Fault("ads.mrec.load", {Kind::Never, {}, 0});
    Run(2.0);
    engine::GameObject& go = world.CreateObject("AdsBreak");
    AdsBreak& adsBreak = go.AddComponent<AdsBreak>();
    int ran = 0;
    adsBreak.Show([&] { ++ran; }, false);
    // With no ad to wait for, the action runs by the next frame, and the line about hiding the
    // popup is not logged.
    Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("call Ads break nè:  False"));
    EXPECT_FALSE(log.Contains("call Ads break hide popup"));
}

TEST_F(AdsWidgetsTest, AdBreakWithAnAdShowsItAndRunsTheActionWhenItCloses) {
    Run(2.0);
    AdsBreak& adsBreak = world.CreateObject("AdsBreak").AddComponent<AdsBreak>();
    int ran = 0;
    // With an ad ready the action is held until the card closes; the frame that brings the card up
    // must not run it.
    adsBreak.Show([&] { ++ran; }, true);
    Frame();
    EXPECT_TRUE(surface().cardShown());
    EXPECT_EQ(ran, 0);
    surface().CloseCard();
    Run(0.1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains("call Ads break hide popup:  True"));
}

TEST_F(AdsWidgetsTest, NativeViewStaysHiddenUntilItsAdArrivesAndIsFilledOnce) {
    engine::GameObject& slot = uikit::Placed(world, nullptr, "AdsNative", {0.5f, 0.5f}, {0, 0}, {992, 300});
    int filled = 0;
    NativeAdsUI& view = BuildNativeAdView(world, slot, [&] { ++filled; });
    Frame();
    // The content is hidden from the first frame, so an empty frame is not seen while the ad is on
    // its way.
    EXPECT_FALSE(world.Resolve(view._content)->activeSelf());
    Run(1.5);
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(world.Resolve(view._content)->activeSelf());
    EXPECT_EQ(view.nativeAd->registered.size(), 5u) << "its elements take clicks";
    // The view has already made its request, so asking again must neither load nor fill a second
    // time.
    view.RequestNativeAd();
    Run(1.5);
    EXPECT_EQ(filled, 1) << "one request per view";
    view.Click();
    EXPECT_EQ(view.nativeAd->clicks, 1);
}

TEST_F(AdsWidgetsTest, NativeViewRequestsNothingWhenAdsAreRemoved) {
    Run(0.1);
    ads->RemoveAds();
    engine::GameObject& slot = uikit::Placed(world, nullptr, "AdsNative", {0.5f, 0.5f}, {0, 0}, {992, 300});
    int filled = 0;
    BuildNativeAdView(world, slot, [&] { ++filled; });
    // Longer than the 1.5 s in which the view above was filled, so a request made in spite of the
    // flag would show up here.
    Run(2.0);
    EXPECT_EQ(filled, 0);
}

TEST(NativeAdText, PlainAndCapped) {
    EXPECT_EQ(PlainCappedText("Colour the Car", 40), "Colour the Car");
    // Control characters are dropped, not turned into spaces.
    EXPECT_EQ(PlainCappedText("line\nbreak\ttab", 40), "linebreaktab");
    // The cap counts the text kept and not the dots: a cap of 3 gives six characters here.
    EXPECT_EQ(PlainCappedText("abcdef", 3), "abc...");
    // The accented letter takes two bytes, so a cap of 2 keeps three bytes before the dots.
    EXPECT_EQ(PlainCappedText("h\xc3\xa9llo", 2), "h\xc3\xa9...") << "cut on a character, not a byte";
    EXPECT_EQ(PlainCappedText("ok\xff\xfe", 40), "ok") << "stops at bytes that are not text";
}

}  // namespace
}  // namespace game::test
