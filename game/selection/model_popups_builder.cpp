/*
 * Assembles the unlock and reset popups in code and hooks them into the model list. Both start
 * from the same card, add their own buttons and record the created object ids in the popup
 * component, whose methods the buttons call. BuildModelPopups then installs a tile gate on the
 * list, which decides at each player tap whether a popup takes the tap or the model opens.
 */
#include "game/selection/model_popups_builder.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/model_lock.h"
#include "game/data/progress_record.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/popup_reset_data_model.h"
#include "game/selection/popup_un_lock.h"
#include "game/selection/prefab_item_model.h"
#include "game/ui/text_sizes.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

// Anchors on the card's edges: offsets from the top are negative and those from the bottom
// positive, so the two popups can differ in height without moving the shared title and picture.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// The shade, the card with its title and the model's picture, and the close button; returns
// the card.
engine::GameObject& Card(engine::World& world, engine::GameObject& popup, float height, engine::ObjectId* title,
                         engine::ObjectId* picture, std::function<void()> onClose, engine::ObjectId* close) {
    // Made before the card, so it comes first among the popup's children.
    Shade(world, &popup.transform(), "Shade");
    engine::GameObject& card = Placed(world, &popup.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {860, height});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& t = Placed(world, &card.transform(), "Title", kTop, {0, -70}, {620, 120});
    // A long model name shrinks down to the smallest text size instead of running out of its box.
    AddText(t, "", 64, colors::kInk, TextAnchor::MiddleCenter, true).SetShrinkToFit(kSmallestTextSize);
    *title = t.id();
    engine::GameObject& pic = Placed(world, &card.transform(), "ImgModel", kTop, {0, -210}, {440, 440});
    auto& image = AddImage(pic, "", colors::kWhite);
    image.SetPreserveAspect(true);
    // The picture is decoration and must not catch taps.
    image.raycastTarget = false;
    *picture = pic.id();
    *close = IconButton(world, &card.transform(), "BtnClose", "close", colors::kSoftInk, {1, 1}, {-28, -28}, 120,
                        std::move(onClose))
                 .id();
    return card;
}

PopupUnLock& BuildUnlockPopup(engine::World& world, engine::Transform& parent) {
    engine::GameObject& go = Filling(world, &parent, "PopupUnLock");
    auto& popup = go.AddComponent<PopupUnLock>();
    // The button closures hold a handle, so a click on a popup that no longer exists does nothing.
    engine::Handle<PopupUnLock> ref(&popup);
    engine::GameObject& card = Card(world, go, 1200, &popup.txtTitle, &popup.imgModel, [ref] {
        if (auto* p = ref.Get()) p->OnClickBtnClose();
    }, &popup.btnClose);

    // Counted up from the card's bottom, the video button sits at 80, the shortage line at 250 and
    // this button at 330; moving one means checking the others.
    engine::GameObject& byCoin = TextButton(world, &card.transform(), "BtnUnLockByCoin", "", colors::kOrange, kBottom,
                                            {0, 330}, {560, 150}, [ref] {
                                                if (auto* p = ref.Get()) p->OnClickBtnUnLockByCoin();
                                            });
    engine::GameObject& coin = Placed(world, &byCoin.transform(), "Coin", {0, 0.5f}, {60, 0}, {104, 104});
    // The coin and the price lie on top of the button, so they let taps through to it.
    AddImage(coin, "coin", colors::kWhite).raycastTarget = false;
    engine::GameObject& price = Filling(world, &byCoin.transform(), "TxtCoin", {180, 10}, {-40, -10});
    AddText(price, "0", 72, colors::kWhite, TextAnchor::MiddleCenter, true).raycastTarget = false;
    popup.btnUnLockByCoin = byCoin.id();
    popup.txtCoin = price.id();

    // The popup keeps this line's id separately, so it can be switched without touching the price.
    engine::GameObject& short_ = Placed(world, &card.transform(), "EnoughCoin", kBottom, {0, 250}, {700, 70});
    AddText(short_, "Not enough coins yet", 44, colors::kPink, TextAnchor::MiddleCenter, true).raycastTarget = false;
    popup.EnoughCoin = short_.id();

    engine::GameObject& byVideo = TextButton(world, &card.transform(), "BtnUnLockByWatchAds", "Watch a video",
                                             colors::kPurple, kBottom, {0, 80}, {560, 150}, [ref] {
                                                 if (auto* p = ref.Get()) p->OnClickBtnUnLockByWatchAds();
                                             });
    // The label is found by its child name; if it is not there, only the restyling is skipped. The
    // left inset of 140 leaves room for the play icon.
    if (engine::Transform* label = byVideo.transform().Find("Label")) {
        engine::RectTransform::Of(label->gameObject()).SetOffsetMin({140, 8});
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->SetFontSize(50);
    }
    engine::GameObject& play = Placed(world, &byVideo.transform(), "Play", {0, 0.5f}, {40, 0}, {80, 80});
    AddImage(play, "play", colors::kWhite).raycastTarget = false;
    popup.btnUnLockByWatchAds = byVideo.id();
    // Hidden once complete; the tile gate calls Open when a locked tile is tapped.
    go.SetActive(false);
    return popup;
}

PopupResetDataModel& BuildResetPopup(engine::World& world, engine::Transform& parent, ListModelController* list) {
    engine::GameObject& go = Filling(world, &parent, "PopupResetDataModel");
    auto& popup = go.AddComponent<PopupResetDataModel>();
    // May be null, since the caller builds this popup even when the home screen has no list.
    popup.list = list;
    engine::Handle<PopupResetDataModel> ref(&popup);
    engine::GameObject& card = Card(world, go, 1120, &popup.txtTitle, &popup.imgModel, [ref] {
        if (auto* p = ref.Get()) p->OnClickBtnClose();
    }, &popup.btnClose);
    engine::GameObject& hint = Placed(world, &card.transform(), "Hint", kBottom, {0, 415}, {720, 60});
    AddText(hint, "It starts over from the first marble.", 38, colors::kSoftInk,
            TextAnchor::MiddleCenter)
        .raycastTarget = false;
    // This button and the next hand back their ids, which the popup stores for later use.
    popup.btnRessetData = TextButton(world, &card.transform(), "BtnRessetData", "Play again", colors::kOrange, kBottom,
                                     {0, 250}, {560, 150}, [ref] {
                                         if (auto* p = ref.Get()) p->OnClickBtnRessetData();
                                     })
                              .id();
    popup.btnWatchModel = TextButton(world, &card.transform(), "BtnWatchModel", "Look at it", colors::kGreen, kBottom,
                                     {0, 70}, {560, 150}, [ref] {
                                         if (auto* p = ref.Get()) p->OnClickBtnWatchModel();
                                     })
                              .id();
    go.SetActive(false);
    return popup;
}

}  // namespace

// Call it after the home screen has its list: without one both popups are still built and
// returned, but no gate is installed and taps open models directly. The returned pointers refer to
// components owned by the world.
ModelPopups BuildModelPopups(engine::World& world, PopupChooseModelController& home) {
    ModelPopups out;
    ListModelController* list = home.ListModelController.Get();
    out.unlock = &BuildUnlockPopup(world, home.transform());
    out.reset = &BuildResetPopup(world, home.transform(), list);
    if (!list) return out;
    engine::Handle<PopupUnLock> unlock(out.unlock);
    engine::Handle<PopupResetDataModel> reset(out.reset);
    engine::Handle<PopupChooseModelController> homeRef(&home);
    // The gate lives as long as the list, perhaps longer than the popups, so it captures handles
    // and looks each one up when a tap comes.
    list->tileGate = [unlock, reset, homeRef](TypeCatergory catergory, TypeModel model, PrefabItemModel& tile) {
        PopupChooseModelController* h = homeRef.Get();
        if (!h) return false;
        // Record and economy are read at every tap, so a model unlocked or finished since its tile
        // was built gets the right answer.
        const DataModel* data = h->world().Get<ProgressRecord>().Find(catergory, model);
        const ModelEconomy economy = h->catalogue().Config(catergory).EconomyOf(model);
        // The lock is tested before completion, so a model that counts as locked gets the unlock
        // popup whatever its record says about being done.
        if (IsModelLocked(data, economy)) {
            if (auto* p = unlock.Get()) p->Open(economy.price, tile, catergory, model);
            // Reports the tap as taken only if there was a popup to open.
            return unlock.Get() != nullptr;
        }
        if (data && data->IsDone) {
            if (auto* p = reset.Get()) p->Open(tile, catergory, model);
            return reset.Get() != nullptr;
        }
        // Models that are new or still in progress go on to open normally.
        return false;
    };
    return out;
}

}  // namespace game
