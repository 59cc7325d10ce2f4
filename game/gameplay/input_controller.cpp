#include "game/gameplay/input_controller.h"

#include <algorithm>

#include "engine/input/input.h"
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

InputController::Press* InputController::FindPress(int pointerId) {
    for (Press& p : pressed_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

void InputController::Update() {
    const engine::Input* in = world().Has<engine::Input>() ? &world().Get<engine::Input>() : nullptr;
    if (!in) return;
    const float threshold = kDragThreshold * in->pixelScale();
    // A copy: the handlers may start routines or change the session, never the touch list.
    const std::vector<engine::Touch> touches = in->touches();
    for (const engine::Touch& t : touches) {
        if (t.synthetic) continue;
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (isOverOtherUi && isOverOtherUi(t.position)) break;
                OnDown(t.fingerId);
                if (Press* p = FindPress(t.fingerId)) p->start = t.position;
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary: {
                Press* p = FindPress(t.fingerId);
                if (!p) break;
                if (!p->dragging && glm::length(t.position - p->start) >= threshold) {
                    p->dragging = true;
                    StopHold();
                }
                if (p->dragging && t.phase == engine::TouchPhase::Moved) OnDrag(t.fingerId);
                break;
            }
            case engine::TouchPhase::Ended: {
                Press* p = FindPress(t.fingerId);
                if (!p) break;
                const bool click = !p->dragging;
                lastReleasePosition_ = t.position;
                OnUp(t.fingerId);
                if (click) OnClick(t.fingerId);
                break;
            }
            case engine::TouchPhase::Canceled:
                if (FindPress(t.fingerId)) OnCancel(t.fingerId);
                break;
        }
    }
}

void InputController::OnDown(int pointerId) {
    if (!FindPress(pointerId)) pressed_.push_back(Press{pointerId});
    GamePlayController* s = _gamePlayController.Get();
    if (Press* p = FindPress(pointerId); p && s) p->touchClaimsAtDown = s->touchClaims();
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

void InputController::Release(int pointerId) {
    std::erase_if(pressed_, [&](const Press& p) { return p.id == pointerId; });
}

void InputController::OnUp(int pointerId) {
    if (Press* p = FindPress(pointerId)) lastReleaseClaims_ = p->touchClaimsAtDown;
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
    // Every tap moves the tutorial on, also one that coloured the marble under the finger.
    if (SessionInput::TouchCount(world()) == 1) s->ChageTuTRotate();
    s->touchColouring().Tap(*this, lastReleasePosition_, lastReleaseClaims_);
}

void InputController::StopHold() {
    // A finger that moved beyond the drag threshold is turning the model, not holding.
    if (countUp) StopRoutine(countUp);
    countUp = {};
    isClick = false;
    if (GamePlayController* s = _gamePlayController.Get()) s->touchColouring().EndHold();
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
