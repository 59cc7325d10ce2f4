/*
 * Turns pointer events on the play area into tap, hold and drag input for the session. A press is
 * recorded on pointer-down, which also starts a timed routine; while that routine waits, isClick
 * marks the press as a possible tap. A release must be handled before its click, because the click
 * uses the position and claim count the release stored.
 */
#include "game/gameplay/input_controller.h"

#include <algorithm>

#include "engine/ui/event_system.h"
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

void InputController::Awake() {
    // The area's presses come from the event system, like every widget's.
    world().Get<engine::EventSystem>();
}

void InputController::OnPointerDown(engine::PointerEventData& e) { OnDown(e.pointerId); }

void InputController::OnPointerUp(engine::PointerEventData& e) {
    lastReleasePosition_ = e.position;
    OnUp(e.pointerId);
}

void InputController::OnPointerClick(engine::PointerEventData& e) { OnClick(e.pointerId); }

void InputController::OnBeginDrag(engine::PointerEventData&) { StopHold(); }

void InputController::OnDown(int pointerId) {
    // A repeated down for the same pointer keeps one entry but takes a fresh claim count below.
    // The press is recorded even when the session is missing, done or in test mode, so IsPressed
    // still reports it.
    if (!FindPress(pointerId)) pressed_.push_back(Press{pointerId});
    GamePlayController* s = _gamePlayController.Get();
    if (Press* p = FindPress(pointerId); p && s) p->touchClaimsAtDown = s->touchClaims();
    if (!s || ModelDone(*s) || s->isTest()) return;
    if (ItemColorBucket* b = s->SelectedBucket()) s->NumberMarblesInBucket = b->Quantity;
    // A second finger restarts the wait: pressed 0.3 s after the first, it moves the earliest hold
    // to 0.8 s.
    if (countUp) StopRoutine(countUp);
    countUp = StartRoutine(CountUp(engine::Handle<InputController>(this)));
}

engine::Routine InputController::CountUp(engine::Handle<InputController> self) {
    InputController* c = self.Get();
    if (!c) co_return;
    if (GamePlayController* s = c->_gamePlayController.Get()) s->UnLock();
    c->isClick = true;
    co_await engine::WaitSeconds{kHoldSeconds};
    // The component may be destroyed during the wait, so the handle is resolved again.
    c = self.Get();
    if (!c) co_return;
    if (SessionInput::TouchCount(c->world()) == 1) {
        if (GamePlayController* s = c->_gamePlayController.Get()) s->OnClickFillColor();
    }
    // The hold time has run out, so a later release no longer counts as a tap.
    c->isClick = false;
}

void InputController::OnUp(int pointerId) {
    // Read before the erase below, which discards the press and its claim count.
    if (Press* p = FindPress(pointerId)) lastReleaseClaims_ = p->touchClaimsAtDown;
    std::erase_if(pressed_, [&](const Press& p) { return p.id == pointerId; });
    GamePlayController* s = _gamePlayController.Get();
    if (!s || ModelDone(*s)) return;
    if (SessionInput::TouchCount(world()) == 1 && isDrag) s->ChageTuTRotateToOriginalPosition();
    isDrag = false;
    // Only the timer stops here. isClick stays as it is, so the click after a short press still
    // passes the check in OnClick.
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
