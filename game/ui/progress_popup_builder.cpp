/*
 * Builds the progress popup under the HUD and ties it to the play session and the progress bar.
 * The popup component is created first, because the card and bar builders store object ids in it
 * and capture handles to it. Each button looks its handles up when tapped, so a tap after the
 * popup is destroyed does nothing.
 */
#include "game/ui/progress_popup_builder.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/selection/popup_process_controller.h"
#include "game/selection/process_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

// The rows are stacked from both ends. The pictures take 180 to 800 from the top, which leaves 380
// at the bottom for the button (70 to 220) and the percent (235 to 355), so a change to one size
// affects the others.
constexpr glm::vec2 kCardSize{860, 1180};
constexpr float kPicture = 620.0f;

// The uncoloured picture with the coloured one rising over it as the model is coloured.
void BuildPictures(engine::World& world, engine::Transform& card, PopupProcessController& popup) {
    engine::GameObject& frame = Placed(world, &card, "Pictures", {0.5f, 1.0f}, {0, -180}, {kPicture, kPicture});
    AddImage(frame, "Tile", glm::vec4(0.96f, 0.97f, 1.0f, 1.0f)).raycastTarget = false;
    // An inset of 30 on each side leaves 560 by 560 of the 620 frame. The coloured picture gets
    // the same inset so that the two line up.
    engine::GameObject& plain = Filling(world, &frame.transform(), "ImageModelDefault", {30, 30}, {-30, -30});
    auto& plainImg = AddImage(plain, "", colors::kWhite);
    plainImg.SetPreserveAspect(true);
    plainImg.raycastTarget = false;
    engine::Image& coloured = AddRisingPicture(world, frame.transform(), "ImageModel", {30, 30});
    popup._imageModelDefault = plain.id();
    popup._imageModel = coloured.gameObject().id();
}

void BuildCard(engine::World& world, engine::GameObject& card, PopupProcessController& popup) {
    engine::Handle<PopupProcessController> ref(&popup);
    BuildPictures(world, card.transform(), popup);
    engine::GameObject& percent = Placed(world, &card.transform(), "TmpProcess", {0.5f, 0}, {0, 235}, {500, 120});
    AddText(percent, "0%", 96, colors::kGreen, TextAnchor::MiddleCenter, true);
    popup.tmpProcess = percent.id();
    popup.btnContinue = TextButton(world, &card.transform(), "BtnContinue", "Continue", colors::kGreen, {0.5f, 0},
                                   {0, 70}, {520, 150}, [ref] {
                                       if (auto* p = ref.Get()) p->OnClickBtnContinue();
                                   }).id();
    // The positive offset from the top right corner pushes the button 40 past the card's edges.
    popup.btnBack = IconButton(world, &card.transform(), "BtnBack", "close", colors::kSoftInk, {1, 1}, {40, 40}, 120,
                               [ref] {
                                   if (auto* p = ref.Get()) p->OnClickBtnBack();
                               }).id();
}

// A tap anywhere on the progress bar or its percent opens the popup.
void BuildBarTap(engine::World& world, const GameSceneObjects& scene, PopupProcessController& popup) {
    // Without a bar the popup is still built; it just has no tap to open it.
    ProcessController* bar = scene.progressBar.Get();
    if (!bar) return;
    engine::GameObject& tap = Placed(world, &bar->transform(), "BtnProcess", {0.5f, 0.5f}, {0, -20}, {600, 140});
    // Invisible, but raycastTarget is left alone here, unlike on the pictures, because this image
    // is there to catch the tap.
    AddImage(tap, "", glm::vec4(1, 1, 1, 0));
    engine::Handle<PopupProcessController> ref(&popup);
    engine::Handle<ProcessController> barRef(bar);
    engine::Handle<GamePlayController> sessionRef = scene.session;
    AddButton(tap, [ref, barRef, sessionRef] {
        PopupProcessController* p = ref.Get();
        GamePlayController* s = sessionRef.Get();
        ProcessController* b = barRef.Get();
        // The lock is read at the moment of the tap, so the popup stays shut while the session's
        // buttons are locked.
        if (!p || !s || !b || s->isLockButton) return;
        // The same value ReturnToCatalogue hands to the model's tile.
        p->Show(b->processFake);
    });
}

}  // namespace

PopupProcessController& BuildProgressPopup(engine::World& world, PopupUIGamePlay& hud, const GameSceneObjects& scene) {
    engine::GameObject& holder = Filling(world, &hud.transform(), "PopupProcess");
    auto& popup = holder.AddComponent<PopupProcessController>();
    PopupParts parts = PopupCard(world, holder.transform(), kCardSize, "Your progress");
    BuildCard(world, parts.card, popup);
    popup.panel = parts.panel.id();
    popup.gamePlayController = scene.session;
    // The link runs both ways; with no session the popup exists, but the bar's tap is ignored.
    if (GamePlayController* session = scene.session.Get()) session->popupProcessController = &popup;
    BuildBarTap(world, scene, popup);
    return popup;
}

}  // namespace game
