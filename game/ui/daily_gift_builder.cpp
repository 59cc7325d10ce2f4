/*
 * Builds the daily gift popup under the home screen: a card with the gift and its coin amount, a
 * main button for the video, a quieter one to decline and a close button. The clicks all go to one
 * PopupDaily component, which also receives the ids of the buttons and the panel. The coin figures
 * come from that class's constants, so the texts follow when they change.
 */
#include "game/ui/daily_gift_builder.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/ui/popup_daily.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

constexpr glm::vec2 kCardSize{860, 1160};
constexpr glm::vec4 kGiftGlow{1.0f, 0.93f, 0.80f, 1.0f};

// The gift in a warm halo, its 600 coins beside it.
void BuildGift(engine::World& world, engine::Transform& card) {
    engine::GameObject& glow = Placed(world, &card, "Gift", {0.5f, 1.0f}, {0, -220}, {360, 360});
    // Decoration only: with raycastTarget off, the picture does not catch touches. The other
    // pictures on this card are set the same way.
    AddImage(glow, "ButtonRound", kGiftGlow).raycastTarget = false;
    engine::GameObject& box = Placed(world, &glow.transform(), "Picture", {0.5f, 0.5f}, {0, 6}, {250, 250});
    AddImage(box, "gift", colors::kPink).raycastTarget = false;
    engine::GameObject& offer = Placed(world, &card, "Offer", {0.5f, 1.0f}, {0, -610}, {720, 120});
    engine::GameObject& coin = Placed(world, &offer.transform(), "Coin", {0, 0.5f}, {185, 0}, {110, 110});
    AddImage(coin, "coin", colors::kWhite).raycastTarget = false;
    engine::GameObject& amount = Placed(world, &offer.transform(), "Amount", {0, 0.5f}, {315, 0}, {330, 120});
    AddText(amount, std::to_string(PopupDaily::kVideoCoins), 100, colors::kOrange, TextAnchor::MiddleLeft, true);
    engine::GameObject& line = Placed(world, &card, "Text", {0.5f, 1.0f}, {0, -718}, {740, 80});
    AddText(line, "Watch a video to claim them all", 42, colors::kSoftInk, TextAnchor::MiddleCenter);
}

void BuildButtons(engine::World& world, engine::Transform& card, PopupDaily& popup) {
    // The callbacks share this handle and check it on each click, so one that arrives after the
    // popup is gone is ignored.
    engine::Handle<PopupDaily> ref(&popup);
    // The button's own text stays empty because an icon and a separate label are laid over it
    // below.
    engine::GameObject& watch = TextButton(world, &card, "BtnWatchAds", "", colors::kGreen, {0.5f, 0}, {0, 210},
                                           {600, 160}, [ref] {
                                               if (auto* p = ref.Get()) p->OnClickBtnWatchAds();
                                           });
    engine::GameObject& play = Placed(world, &watch.transform(), "Video", {0, 0.5f}, {60, 0}, {90, 90});
    AddImage(play, "play", colors::kWhite).raycastTarget = false;
    // The left inset clears the icon, which starts at 60 and is 90 wide: 60 + 90 = 150. With 40
    // kept free on the right, the text has 600 - 150 - 40 = 410 units.
    engine::GameObject& label = Filling(world, &watch.transform(), "Amount", {150, 8}, {-40, -8});
    AddText(label, "Claim " + std::to_string(PopupDaily::kVideoCoins), 62, colors::kWhite, TextAnchor::MiddleCenter,
            true);
    popup.BtnWatchAds = watch.id();

    // A quiet text button, so the video stays the offer.
    engine::GameObject& noThanks = Placed(world, &card, "BtnNoThank", {0.5f, 0}, {0, 60}, {560, 120});
    // Fully transparent, so only the text shows. Its raycastTarget stays on, unlike the decorative
    // pictures, to let the whole 560 by 120 area take the click.
    AddImage(noThanks, "", glm::vec4(1, 1, 1, 0));
    engine::GameObject& noThanksLabel = Filling(world, &noThanks.transform(), "Label");
    AddText(noThanksLabel, "No thanks, take " + std::to_string(PopupDaily::kNoThanksCoins), 46, colors::kSoftInk,
            TextAnchor::MiddleCenter, true);
    AddButton(noThanks, [ref] {
        if (auto* p = ref.Get()) p->OnClickBtnNoThank();
    });
    popup.BtnNoThank = noThanks.id();

    popup.BtnClose = IconButton(world, &card, "BtnClose", "close", colors::kSoftInk, {1, 1}, {40, 40}, 120, [ref] {
                         if (auto* p = ref.Get()) p->OnClickBtnClose();
                     }).id();
}

}  // namespace

PopupDaily& BuildDailyGift(engine::World& world, PopupChooseModelController& home) {
    engine::GameObject& holder = Filling(world, &home.transform(), "PopupDaily");
    // Added before the card is filled, since BuildButtons needs the component for its callbacks
    // and stores the button ids in it.
    auto& popup = holder.AddComponent<PopupDaily>();
    PopupParts parts = PopupCard(world, holder.transform(), kCardSize, "Daily gift");
    BuildGift(world, parts.card.transform());
    BuildButtons(world, parts.card.transform(), popup);
    popup.panel = parts.panel.id();
    // Read once, here: home.popupTuT must be set before this call, as a later change to that field
    // is not passed on.
    popup.waitWhileShown = home.popupTuT;
    return popup;
}

}  // namespace game
