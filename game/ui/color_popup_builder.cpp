/*
 * Builds the background colour popup under the HUD and wires it up. The controller is created
 * first, so that the preview and the buttons can be tied to it, and the links to the HUD, settings
 * and session follow once the parts exist. After that the objects reach each other through handles
 * and ids.
 */
#include "game/ui/color_popup_builder.h"

#include "engine/ui/color_picker.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/setting_controller.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/ui/color_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;

constexpr glm::vec2 kCardSize{900, 1190};
constexpr glm::vec2 kPickerSize{760, 560};
constexpr float kSwatch = 330.0f;

// The swatch carries the colour being picked, with the model's picture standing on it.
void BuildPreview(engine::World& world, engine::Transform& card, PopupUIGamePlay& hud, ColorController& popup) {
    engine::GameObject& swatch =
        Placed(world, &card, "Prevew", {0.5f, 0}, {-195, 70}, {kSwatch, kSwatch});
    // Starts in the colour the HUD holds now, so the swatch matches before the picker is first
    // moved.
    AddImage(swatch, "Tile", hud.pickerColor).raycastTarget = false;
    hud.imgPrevew = swatch.id();
    // The inset of 36 on each side leaves the picture 330 - 72 = 258 units square.
    engine::GameObject& model = Filling(world, &swatch.transform(), "ImagIconModel", {36, 36}, {-36, -36});
    auto& picture = AddImage(model, "", colors::kWhite);
    picture.SetPreserveAspect(true);
    picture.raycastTarget = false;
    popup.imagIconModel = model.id();
}

// Save and Default sit 175 apart and are 150 high, which leaves a gap of 25. Each callback goes
// through a handle, so a click does nothing once the popup is gone.
void BuildButtons(engine::World& world, engine::Transform& card, ColorController& popup) {
    engine::Handle<ColorController> ref(&popup);
    TextButton(world, &card, "BtnSave", "Save", colors::kGreen, {0.5f, 0}, {200, 245}, {350, 150}, [ref] {
        if (auto* p = ref.Get()) p->BtnSave();
    });
    TextButton(world, &card, "BtnDefault", "Default", colors::kTeal, {0.5f, 0}, {200, 70}, {350, 150}, [ref] {
        if (auto* p = ref.Get()) p->BtnDefault();
    });
    IconButton(world, &card, "BtnClose", "close", colors::kSoftInk, {1, 1}, {40, 40}, 120, [ref] {
        if (auto* p = ref.Get()) p->BtnClose();
    });
}

}  // namespace

ColorController& BuildColorPopup(engine::World& world, PopupUIGamePlay& hud, const GameSceneObjects& scene,
                                 SettingController* settings) {
    engine::GameObject& holder = Filling(world, &hud.transform(), "PopupChageColorBg");
    auto& popup = holder.AddComponent<ColorController>();
    auto [panel, card] = PopupCard(world, holder.transform(), kCardSize, "Background");
    engine::GameObject& pickerObject = Placed(world, &card.transform(), "Picker", {0.5f, 1.0f}, {0, -200}, kPickerSize);
    // ColorController::Start connects to the picker once and gives up if this handle is empty, so
    // it must be set before Start runs.
    popup.picker = &pickerObject.AddComponent<engine::ColorPicker>();
    BuildPreview(world, card.transform(), hud, popup);
    BuildButtons(world, card.transform(), popup);
    popup.panel = panel.id();
    // Also needed before Start, which copies this handle into its colour callback; the popup
    // reaches the session through it too.
    popup.uiGamePlay = &hud;
    popup.SettingController = settings;
    hud.popupChageColorBg = &popup;
    // Without a session the popup is still built and linked to the HUD.
    if (GamePlayController* session = scene.session.Get()) session->popupChageColorBg = &popup;
    return popup;
}

}  // namespace game
