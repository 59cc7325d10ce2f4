#include "game/ui/color_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/color_picker.h"
#include "game/app/setting_controller.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/model/model_controller.h"
#include "game/ui/button_feedback.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/widget_sync.h"

namespace game {

void ColorController::Start() {
    engine::ColorPicker* p = picker.Get();
    if (!p) return;
    engine::Handle<PopupUIGamePlay> hud = uiGamePlay;
    // The preview follows the finger; the backgrounds wait for save.
    colorChanged_ = p->onColorChanged.Connect([hud](glm::vec4 color) {
        if (PopupUIGamePlay* h = hud.Get()) h->OnPickerColorChanged(color);
    });
}

void ColorController::SetUp(const std::string& spriteModel) {
    SetImageSprite(world(), imagIconModel, spriteModel, "the background colour popup (model picture)");
}

GamePlayController* ColorController::Session() const {
    PopupUIGamePlay* hud = uiGamePlay.Get();
    return hud ? hud->gamePlayController.Get() : nullptr;
}

bool ColorController::IsOpen() const {
    engine::GameObject* p = world().Resolve(panel);
    return p && p->activeInHierarchy();
}

void ColorController::Open() {
    if (auto* settings = SettingController.Get()) settings->Show(false);
    if (engine::GameObject* p = world().Resolve(panel)) p->SetActive(true);
    // The picker starts from the colour the HUD holds, which is the background's unless a
    // choice was made and not yet dropped.
    if (PopupUIGamePlay* hud = uiGamePlay.Get()) {
        if (engine::ColorPicker* p = picker.Get()) p->SetColorWithoutNotify(hud->pickerColor);
        hud->OnPickerColorChanged(hud->pickerColor);
    }
}

// Every way out ends the hold: the popup hides, the session resumes, input and model are back.
void ColorController::Close() {
    ButtonFeedback::Click(world());
    if (GamePlayController* s = Session()) {
        s->isPauseAutoFill = false;
        s->UnLock();
        if (auto* input = s->InputController.Get()) input->gameObject().SetActive(true);
        if (ModelController* model = s->model.Get()) model->gameObject().SetActive(true);
    }
    if (engine::GameObject* p = world().Resolve(panel)) p->SetActive(false);
}

void ColorController::BtnSave() {
    if (!IsOpen()) return;
    Close();
    if (PopupUIGamePlay* hud = uiGamePlay.Get()) hud->SetUpUIBG(false);
}

void ColorController::BtnDefault() {
    if (!IsOpen()) return;
    if (engine::ColorPicker* p = picker.Get()) p->SetColorWithoutNotify(PopupUIGamePlay::kDefaultBackground);
    Close();
    // The constant itself, not the picker's round trip through hue and saturation.
    if (PopupUIGamePlay* hud = uiGamePlay.Get()) {
        hud->OnPickerColorChanged(PopupUIGamePlay::kDefaultBackground);
        hud->SetUpUIBG(false);
    }
}

void ColorController::BtnClose() {
    if (!IsOpen()) return;
    Close();
    if (PopupUIGamePlay* hud = uiGamePlay.Get()) hud->SetUpResset();
}

}  // namespace game
