/*
 * Shows the progress popup and pauses the play session behind it. SetUp gives it the model's two
 * pictures, Show sets the fill and the percent, and both buttons end in Hide. The pause flags live
 * in the session and are cleared by Hide, so closing the panel any other way would leave the
 * session paused.
 */
#include "game/selection/popup_process_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/ui/button_feedback.h"
#include "game/ui/widget_sync.h"

namespace game {

std::string PopupProcessController::PercentText(float process) {
    // NaN passes through clamp unchanged and converting it to int is undefined, so it is replaced
    // first; an infinity becomes 0 as well. The conversion cuts off decimals: 0.379 gives 37% and
    // 0.999 gives 99%, so 100% is not shown early.
    if (!std::isfinite(process)) process = 0;
    return std::to_string(int(std::clamp(process, 0.0f, 1.0f) * 100.0f)) + "%";
}

void PopupProcessController::SetShown(engine::ObjectId id, bool shown) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(shown);
}

bool PopupProcessController::IsOpen() const {
    engine::GameObject* p = world().Resolve(panel);
    return p && p->activeInHierarchy();
}

void PopupProcessController::SetUp(const AssetModel& spriteModels) {
    SetImageSprite(world(), _imageModel, spriteModels.SpriteModelFullColor, "the progress popup (coloured picture)");
    SetImageSprite(world(), _imageModelDefault, spriteModels.SpriteModelDefault,
                   "the progress popup (uncoloured picture)");
    SetShown(_imageModelDefault, true);
}

void PopupProcessController::Show(float process) {
    GamePlayController* s = gamePlayController.Get();
    const ModelController* model = s ? s->model.Get() : nullptr;
    // Being open already is also a reason to stop, so a repeated call does not change the figures
    // on show.
    if (!s || !s->isIsPlay || !model || model->isDone || IsOpen()) return;
    if (!std::isfinite(process)) process = 0;
    process = std::clamp(process, 0.0f, 1.0f);
    SetImageFill(world(), _imageModel, process);
    SetText(world(), tmpProcess, PercentText(process));
    SetShown(_imageModelDefault, process < 1.0f);
    PauseSession();
    SetShown(panel, true);
}

void PopupProcessController::PauseSession() {
    GamePlayController* s = gamePlayController.Get();
    if (!s) return;
    s->isPause = true;
    s->isPauseAutoFill = true;
    s->isAutoFill = false;
}

void PopupProcessController::ResumeSession() {
    GamePlayController* s = gamePlayController.Get();
    if (!s) return;
    s->isPause = false;
    s->isPauseAutoFill = false;
}

void PopupProcessController::OnClickBtnContinue() {
    // Without this check a late tap on a closed popup would reach ResumeSession and clear a pause
    // that something else had set.
    if (!IsOpen()) return;
    ButtonFeedback::Click(world());
    Hide();
}

void PopupProcessController::OnClickBtnBack() {
    if (!IsOpen()) return;
    Hide();
}

void PopupProcessController::Hide() {
    ResumeSession();
    SetShown(panel, false);
}

}  // namespace game
