#include "game/gameplay/input_controller.h"

#include <algorithm>

#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

namespace {
bool ModelDone(GamePlayController& s) {
    ModelController* mc = s.model.Get();
    return mc && mc->isDone;
}
}  // namespace

void InputController::OnDown(int pointerId) {
    if (std::find(pressed_.begin(), pressed_.end(), pointerId) == pressed_.end()) pressed_.push_back(pointerId);
    GamePlayController* s = _gamePlayController.Get();
    if (!s || ModelDone(*s) || s->isTest()) return;
    if (ItemColorBucket* b = s->SelectedBucket()) s->NumberMarblesInBucket = b->Quantity;
    if (countUp) StopRoutine(countUp);
    countUp = StartRoutine(CountUp(engine::Handle<InputController>(this)));
}

engine::Routine InputController::CountUp(engine::Handle<InputController> self) {
    InputController* c = self.Get();
    if (!c) co_return;
    if (GamePlayController* s = c->_gamePlayController.Get()) s->UnLock();
    c->isClick = true;
    co_await engine::WaitSeconds{kHoldSeconds};
    c = self.Get();
    if (!c) co_return;
    if (SessionInput::TouchCount(c->world()) == 1) {
        if (GamePlayController* s = c->_gamePlayController.Get()) s->OnClickFillColor();
    }
    c->isClick = false;
}

void InputController::Release(int pointerId) { std::erase(pressed_, pointerId); }

void InputController::OnUp(int pointerId) {
    Release(pointerId);
    GamePlayController* s = _gamePlayController.Get();
    if (!s || ModelDone(*s)) return;
    if (SessionInput::TouchCount(world()) == 1 && isDrag) s->ChageTuTRotateToOriginalPosition();
    isDrag = false;
    if (countUp) StopRoutine(countUp);
    countUp = {};
}

void InputController::OnCancel(int pointerId) {
    Release(pointerId);
    isDrag = false;
    if (countUp) StopRoutine(countUp);
    countUp = {};
}

void InputController::OnClick(int pointerId) {
    GamePlayController* s = _gamePlayController.Get();
    if (!s || !isClick || s->isTest()) return;
    if (SessionInput::TouchCount(world()) == 1) s->ChageTuTRotate();
    StartRoutine(s->FillColorAuto(true));
}

void InputController::OnDrag(int pointerId) {
    isDrag = true;
    if (auto* r = _rotateWithMouse.Get()) r->OnDrag();
}

void InputController::OnDisable() {
    // Hidden under a popup: the presses it had are over for it.
    pressed_.clear();
    isDrag = false;
    countUp = {};
}

}  // namespace game
