/*
 * Builds the coin reward popup, the HUD's coin label and the layer for the coin animation, then
 * links the popup with the session. BuildRewardPopup creates them as siblings in that order, so
 * the popup lies over the label and the coins over both. The card builders store the needle, icon
 * and texts in the popup component, which therefore has to exist before them.
 */
#include "game/ui/reward_popup_builder.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/popup_rv_gold.h"
#include "game/ui/coin_label.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/text_sizes.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

constexpr float kBarWidth = 700.0f;
constexpr float kBarHeight = 110.0f;

// The multiplier bar: one coloured cell per zone with its label, and the needle above it.
void BuildArrowBar(engine::World& world, engine::Transform& card, PopupRVGold& popup) {
    engine::GameObject& bar = Placed(world, &card, "ArrowBar", {0.5f, 0.5f}, {0, -10}, {kBarWidth, kBarHeight});
    // The cells share the bar equally whatever the zone count; five zones, for example, would give
    // 140 each.
    const float cell = kBarWidth / PopupRVGold::kZoneCount;
    for (int i = 0; i < PopupRVGold::kZoneCount; ++i) {
        const int zone = PopupRVGold::kZones[i];
        // Each cell starts 4 in and is 8 narrower than its share, leaving a gap of 8 between
        // neighbours. With shares of 140, cells 132 wide start at 4, 144 and 284.
        engine::GameObject& c = Placed(world, &bar.transform(), "x" + std::to_string(zone), {0, 0.5f},
                                       {cell * float(i) + 4, 0}, {cell - 8, kBarHeight});
        // The colour follows the multiplier, not the position, so zones with equal multipliers
        // look alike.
        AddImage(c, "Panel", colors::Accent(zone)).raycastTarget = false;
        // An object draws one graphic: the label is a child of the coloured cell.
        engine::GameObject& label = Filling(world, &c.transform(), "Label");
        AddText(label, "x" + std::to_string(zone), 44, colors::kWhite, TextAnchor::MiddleCenter, true).raycastTarget =
            false;
    }
    engine::GameObject& needle = Placed(world, &bar.transform(), "Arrow", {0.5f, 1.0f}, {0, 40}, {26, 90});
    AddImage(needle, "", colors::kInk).raycastTarget = false;
    popup.arrow = needle.id();
    // The distance from the bar's middle to the centre of an outermost cell. With five zones that
    // is 350 - 70 = 280; using the full half width would reach the bar's very edge.
    popup.arrowHalfWidth = kBarWidth / 2 - cell / 2;
}

void BuildCard(engine::World& world, engine::Transform& content, PopupRVGold& popup) {
    // The buttons capture this handle rather than the reference, so a press after the popup is
    // destroyed does nothing.
    engine::Handle<PopupRVGold> ref(&popup);
    // Above the MREC shown with it, which sits low on the screen.
    engine::GameObject& card = Placed(world, &content, "Card", {0.5f, 0.5f}, {0, 300}, {880, 980});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& title = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -70}, {760, 110});
    AddText(title, "Well done!", 76, colors::kInk, TextAnchor::MiddleCenter, true);

    engine::GameObject& reward = Placed(world, &card.transform(), "Reward", {0.5f, 1.0f}, {0, -220}, {600, 150});
    engine::GameObject& coin = Placed(world, &reward.transform(), "IconGold", {0, 0.5f}, {110, 0}, {120, 120});
    AddImage(coin, "coin", colors::kWhite).raycastTarget = false;
    popup.iconGold = coin.id();
    engine::GameObject& amount = Placed(world, &reward.transform(), "TxtGoldPlus", {0, 0.5f}, {260, 0}, {330, 140});
    // The "0" only fills the space until the popup writes the amount through this pointer; the
    // same goes for txtGoldSeeAds below.
    popup.txtGoldPlus = &AddText(amount, "0", 96, colors::kOrange, TextAnchor::MiddleLeft, true);

    BuildArrowBar(world, card.transform(), popup);

    // Created with an empty caption, because its text is a separate child that the popup can reach
    // and rewrite.
    engine::GameObject& ads = TextButton(world, &card.transform(), "BtnArrow", "", colors::kGreen, {0.5f, 0},
                                         {0, 250}, {620, 150}, [ref] {
                                             if (auto* p = ref.Get()) p->OnClickButtonAds();
                                         });
    engine::GameObject& adsLabel = Filling(world, &ads.transform(), "TxtGoldSeeAds");
    popup.txtGoldSeeAds = &AddText(adsLabel, "0", 60, colors::kWhite, TextAnchor::MiddleCenter, true);
    engine::GameObject& tag = Placed(world, &ads.transform(), "Video", {0, 0.5f}, {30, 0}, {150, 60});
    AddText(tag, "Video", 34, colors::kWhite, TextAnchor::MiddleLeft);
    TextButton(world, &card.transform(), "BtnContinue", "Continue", colors::kSoftInk, {0.5f, 0}, {0, 70}, {420, 130},
               [ref] {
                   if (auto* p = ref.Get()) p->OnClickButtonContinue();
               });
}

}  // namespace

// The pill is 300 wide: the coin takes 15 to 85 and the amount 95 to 285, which leaves a margin of
// 15 at both ends. Widening either one means moving the other.
engine::GameObject& BuildCoinLabel(engine::World& world, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos) {
    engine::GameObject& holder = Placed(world, &parent, "CoinLabel", anchor, pos, {300, 100});
    // The label only displays, so none of its graphics take taps meant for what lies beneath.
    AddImage(holder, "Panel", colors::kWhite).raycastTarget = false;
    engine::GameObject& coin = Placed(world, &holder.transform(), "IconGold", {0, 0.5f}, {15, 0}, {70, 70});
    AddImage(coin, "coin", colors::kWhite).raycastTarget = false;
    // The amount centred in the room right of the coin: "0" does not leave the pill half empty,
    // and a long balance shrinks rather than running out of it.
    engine::GameObject& number = Placed(world, &holder.transform(), "Amount", {0, 0.5f}, {95, 0}, {190, 90});
    auto& label = holder.AddComponent<CoinLabel>();
    label.text = &AddText(number, "0", 52, colors::kInk, TextAnchor::MiddleCenter, true);
    label.text.Get()->raycastTarget = false;
    label.text.Get()->SetShrinkToFit(kSmallestTextSize);
    return holder;
}

PopupRVGold& BuildRewardPopup(engine::World& world, PopupUIGamePlay& hud, GamePlayController* session) {
    engine::GameObject& label = BuildCoinLabel(world, hud.transform(), {0.5f, 1.0f}, {0, -230});
    engine::GameObject& holder = Filling(world, &hud.transform(), "PopupRVGold");
    auto& popup = holder.AddComponent<PopupRVGold>();
    engine::GameObject& content = Filling(world, &holder.transform(), "Panel");
    Shade(world, &content.transform(), "Shade");
    BuildCard(world, content.transform(), popup);
    // Only the content starts hidden. The holder stays active, so the popup component on it is not
    // disabled along with its panel.
    content.SetActive(false);
    popup.panel = content.id();
    popup.hud = &hud;
    // Found by the name BuildCoinLabel gives its icon, so a rename has to be made in both places.
    // If the icon is not found, the whole label serves as the target.
    engine::Transform* target = label.transform().Find("IconGold");
    popup.coinTarget = target ? target->gameObject().id() : label.id();
    // Over the popup and under nothing it hides.
    popup.parentCoinAnim = Filling(world, &hud.transform(), "CoinAnim").id();
    // Both directions are set together. ShowPopupRVGold reaches the popup through the session, so
    // without one it has nothing to open.
    if (session) {
        popup.session = session;
        session->popupRVGold = &popup;
    }
    return popup;
}

}  // namespace game
