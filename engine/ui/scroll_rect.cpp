/*
 * Scrolls a content rectangle by rewriting its anchored position. Drag and wheel handlers place it
 * directly; LateUpdate then applies a waiting position, springs or glides the content, samples the
 * drag speed and reports changes. GetBounds measures view and content in one space, and
 * CalculateOffset, the normalized positions and the scrollbars all build on it. The handlers leave
 * velocity_, dragging_ and scrolling_ behind for LateUpdate to act on.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/slider.h"

namespace engine {

namespace {
// Resistance for a pull past the end: grows with the pull but stays below viewSize, and keeps the
// sign of `over`. With a view of 1000, a pull of 100 gives (1 - 1 / 1.055) * 1000, about 52.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target`, as camera and UI motion commonly use.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

// Falls back to the rectangle on this object when no viewport was set or the one set is gone; null
// if there is none either.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// The bar drives the content through this link, while UpdateScrollbars writes back without
// notifying, so the two cannot call each other in a loop. A null bar leaves an empty connection.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    hBar_ = bar;
    hBarLink_ = bar ? bar->onValueChanged.Connect([this](float v) { SetNormalizedPosition(1, v); }) : Signal<float>::Connection{};
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    vBar_ = bar;
    vBarLink_ = bar ? bar->onValueChanged.Connect([this](float v) { SetNormalizedPosition(0, v); }) : Signal<float>::Connection{};
    UpdateScrollbars();
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& content) const {
    RectTransform* v = viewport();
    RectTransform* c = content_.Get();
    if (!v || !c || c->parentRect().size.x < 0) return false;  // not laid out yet
    view = {v->rect().min, v->rect().max()};
    // Where the content is now, from its anchored position (it may have moved since the last
    // layout), in the viewport's space when it is the viewport's child.
    glm::vec2 lo, hi;
    // This branch repeats the layout's arithmetic from the current anchors and position, so
    // several moves within one frame each see the latest place. The other branch has only the
    // corners of the last layout.
    if (c->transform().parent() == &v->transform()) {
        const UiRect& pr = v->rect();
        glm::vec2 anchorRef = pr.min + pr.size * glm::mix(c->anchorMin(), c->anchorMax(), c->pivot());
        glm::vec2 size = glm::max(pr.size * (c->anchorMax() - c->anchorMin()) + c->sizeDelta(), glm::vec2(0.0f));
        glm::vec2 pivotPos = anchorRef + c->anchoredPosition();
        glm::vec2 s = glm::vec2(c->transform().localScale());
        lo = pivotPos - size * c->pivot() * s;
        hi = lo + size * s;
    } else {
        lo = glm::vec2(1e30f);
        hi = glm::vec2(-1e30f);
        for (glm::vec2 p : c->CanvasCorners()) {
            glm::vec2 l = v->CanvasToLocal(p);
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    glm::vec2 excess = glm::max(view.size() - (hi - lo), glm::vec2(0.0f));
    // Example: a view 1000 high and content 400 high leave an excess of 600. With pivot y = 1 all
    // of it goes below, so the content rests at the top; with 0.5 it is split 300 and 300.
    lo -= excess * c->pivot();
    hi += excess * (glm::vec2(1.0f) - c->pivot());
    content = {glm::min(lo, hi), glm::max(lo, hi)};
    return true;
}

// Returns the correction that closes a gap at an end once the content has moved by `delta`. With a
// view of 0..100, content at 10..310 gives -10 and content at -250..50 gives +50. GetBounds makes
// the content at least as large as the view, so one axis has a gap at one end at most.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, content;
    if (!GetBounds(view, content)) return offset;
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float lo = content.min[a] + delta[a], hi = content.max[a] + delta[a];
        if (lo > view.min[a] + 1e-3f) {
            offset[a] = view.min[a] - lo;
        } else if (hi < view.max[a] - 1e-3f) {
            offset[a] = view.max[a] - hi;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition();
    // A locked axis takes its current value before the finite check, so a bad number there does
    // not block a move on the other axis.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    c->SetAnchoredPosition(p);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Bounds view, content;
    if (!GetBounds(view, content)) return {0, 0};
    glm::vec2 out;
    for (int a = 0; a < 2; ++a) {
        // Example: view 0..100 and content -150..250 hide 300 units, and (0 + 150) / 300 gives
        // 0.5. With nothing hidden there is no ratio to take, so the result is just 0 or 1.
        float hidden = content.size()[a] - view.size()[a];
        if (hidden <= 1e-3f) {
            out[a] = view.min[a] > content.min[a] ? 1.0f : 0.0f;
        } else {
            out[a] = (view.min[a] - content.min[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedPosition(1, p.x);
    SetNormalizedPosition(0, p.y);
}

// axis: 1 sets the horizontal position, 0 the vertical one.
void ScrollRect::SetNormalizedPosition(int which, float value) {
    // The inverse of normalizedPosition(). It writes the anchored position itself rather than
    // through SetContentPosition, so it also moves an axis that is locked for dragging.
    int a = which == 1 ? 0 : 1;
    RectTransform* c = content_.Get();
    Bounds view, content;
    if (!c || !std::isfinite(value)) return;
    if (!GetBounds(view, content)) {
        // Kept until LateUpdate finds usable bounds; a later request for the same axis replaces
        // it.
        pending_[a] = value;
        return;
    }
    pending_[a] = -1e30f;
    float hidden = content.size()[a] - view.size()[a];
    float wantMin = view.min[a] - value * hidden;
    float move = wantMin - content.min[a];
    // A request that changes nothing returns before the velocity is cleared, so it does not stop a
    // glide.
    if (std::abs(move) < 1e-4f) return;
    glm::vec2 p = c->anchoredPosition();
    p[a] += move;
    c->SetAnchoredPosition(p);
    velocity_[a] = 0;
}

void ScrollRect::UpdateScrollbars() {
    Bounds view, content;
    if (!GetBounds(view, content)) return;
    glm::vec2 n = normalizedPosition();
    // The handle's share of the track is the visible share of the content: a view of 100 over
    // content of 400 gives 0.25. The lower limit avoids dividing by zero.
    glm::vec2 size = glm::clamp(view.size() / glm::max(content.size(), glm::vec2(1e-3f)), glm::vec2(0.0f), glm::vec2(1.0f));
    if (Scrollbar* b = hBar_.Get()) {
        b->SetSize(size.x);
        b->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* b = vBar_.Get()) {
        b->SetSize(size.y);
        b->SetValueWithoutNotify(n.y);
    }
}

void ScrollRect::OnEnable() {
    // Shown again after being placed past an end: Clamped shows it inside at once.
    if (movementType == MovementType::Clamped) {
        if (RectTransform* c = content_.Get()) SetContentPosition(c->anchoredPosition() + CalculateOffset({0, 0}));
    }
    // Normalized positions normally run 0..1, so this makes the next LateUpdate see a change,
    // refresh the bars and emit.
    prevNormalized_ = glm::vec2(-1.0f);
}

void ScrollRect::OnDisable() {
    // A drag left open here would make OnBeginDrag refuse every later one.
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    // One pointer owns the drag; a second finger is ignored until the first ends.
    if (!c || !v || dragging_) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // From where the finger went down, so the content does not lag it by the drag threshold.
    pointerStart_ = v->CanvasToLocal(e.pressCanvasPosition);
    contentStart_ = c->anchoredPosition();
    prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!dragging_ || e.pointerId != dragPointer_ || !c || !v) return;
    glm::vec2 pointer = v->CanvasToLocal(e.canvasPosition);
    // Measured from the start of the drag rather than added up per event, so pulling past an end
    // and back returns the content to the same place under the finger.
    glm::vec2 position = contentStart_ + (pointer - pointerStart_);
    glm::vec2 offset = CalculateOffset(position - c->anchoredPosition());
    // The position now sits exactly at the end. Elastic gives back a damped part of the pull: an
    // offset of -100 in a view of 1000 ends about 52 past it.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, content;
        // The result needs no check: a non-zero offset means CalculateOffset already got valid
        // bounds.
        GetBounds(view, content);
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content_.Get();
    if (!c) return;
    glm::vec2 delta = e.scrollDelta;
    // Wheel away from the user moves the list up to show what lies above.
    delta.y = -delta.y;
    // With one free axis the stronger wheel direction drives it: a sideways step of 3 moves a
    // vertical list by 180 units at the default sensitivity.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = c->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
    velocity_ = glm::vec2(0.0f);
    // Makes the spring in the next LateUpdate three times as quick, for that one frame.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    for (int a = 0; a < 2; ++a) {
        Bounds view, content;
        if (pending_[a] > -1e29f && GetBounds(view, content)) SetNormalizedPosition(a == 0 ? 1 : 0, pending_[a]);
    }
    float dt = clock().unscaledDeltaTime();
    glm::vec2 offset = CalculateOffset({0, 0});
    // The drag owns the position while it lasts, so spring and glide wait for its end.
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f)) && dt > 0) {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                float smooth = scrolling_ ? elasticity / 3 : elasticity;
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135 a speed of
                // 1000 falls to about 367 after half a second and 135 after one. Below 1 it is cut
                // to zero so the glide ends.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        glm::vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Moves the speed part of the way to this frame's sample, about 16% at a dt of 0.016,
        // which evens out jerky input. Holding still before letting go lets it fade, so no flick
        // follows. The cap stops long frames from overshooting the sample.
        velocity_ = velocity_ + (v - velocity_) * std::min(dt * 10, 1.0f);
    }
    prevPosition_ = c->anchoredPosition();
    scrolling_ = false;
    glm::vec2 n = normalizedPosition();
    if (n != prevNormalized_) {
        prevNormalized_ = n;
        // The bars are updated first, so listeners find them in step with the new position.
        UpdateScrollbars();
        onValueChanged.Emit(n);
    }
}

}  // namespace engine
