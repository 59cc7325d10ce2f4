/*
 * Turns pointer events and interaction flags into a single state and tints the target graphic to
 * match. The handlers record pressed_ and inside_ and call ApplyState, which sets the tint at once
 * or sets up a fade that Update plays out.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

void Selectable::Awake() {
    // A target chosen before Awake is kept.
    if (!target_) target_ = GetComponent<Graphic>();
    rect_ = &RectTransform::Of(gameObject());
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // Cleared so the control does not come back looking pressed or highlighted.
    pressed_ = inside_ = false;
    ApplyState(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    ApplyState(true);
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // The layout walk works out the CanvasGroups above; no search here each frame.
    RectTransform* rt = rect_.Get();
    return !rt || rt->groupsAllowInteraction();
}

// The order decides: disabled wins over everything. A press that slides off shows Normal, yet
// pressed_ stays set, so sliding back shows Pressed again.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_ && inside_) return State::Pressed;
    if (inside_) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Selectable::StateColor() const {
    switch (state()) {
        case State::Disabled: return colors.disabledColor * colors.colorMultiplier;
        case State::Pressed: return colors.pressedColor * colors.colorMultiplier;
        case State::Highlighted: return colors.highlightedColor * colors.colorMultiplier;
        default: return colors.normalColor * colors.colorMultiplier;
    }
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = target_.Get();
    // Clamped because a multiplier can push colours past 1: 0.78 * 2 becomes 1. Update clamps the
    // same way, so its comparison with tintTo_ holds.
    glm::vec4 want = glm::clamp(StateColor(), glm::vec4(0.0f), glm::vec4(1.0f));
    if (!g) return;
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(want);
        tintTo_ = want;
        fadeTime_ = 0;
        return;
    }
    // Already there or on the way; starting again would keep resetting the fade.
    if (want == tintTo_) return;
    // Starts from the tint now shown, so interrupting a fade causes no jump.
    tintFrom_ = g->tint();
    tintTo_ = want;
    fadeElapsed_ = 0;
    fadeTime_ = colors.fadeDuration;
}

void Selectable::Update() {
    // Interactable can change from above (a CanvasGroup); keep the tint in step.
    glm::vec4 want = glm::clamp(StateColor(), glm::vec4(0.0f), glm::vec4(1.0f));
    if (want != tintTo_) ApplyState(false);
    Graphic* g = target_.Get();
    if (!g || fadeTime_ <= 0) return;
    fadeElapsed_ += clock().unscaledDeltaTime();
    float t = std::min(fadeElapsed_ / fadeTime_, 1.0f);
    g->SetTint(tintFrom_ + (tintTo_ - tintFrom_) * t);
    if (t >= 1) fadeTime_ = 0;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // A press counts as inside even when no enter event came first.
    inside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyState(false);
}

}  // namespace engine
