/*
 * Implements two draggable controls, a slider over a numeric range and a scrollbar with a sized
 * handle over 0..1. In both, pointer input becomes a fraction of the track, passes through Set,
 * which cleans the value, and ends in UpdateVisuals, which shows it purely by moving anchors.
 * Press tinting and the interaction check come from Selectable.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Reversed(int d) { return d == 1 || d == 3; }  // RightToLeft, TopToBottom
// Directions 0 and 1 run along x, 2 and 3 along y.
int AxisOf(int d) { return d >= 2 ? 1 : 0; }

// Where a pointer lies along a track, 0..1 from the track's start.
float AlongTrack(RectTransform& track, glm::vec2 canvasPoint, int axis, bool reversed) {
    glm::vec2 local = track.CanvasToLocal(canvasPoint);
    const UiRect& r = track.rect();
    // A track without length has no fraction to give and would divide by zero.
    if (r.size[axis] <= 0) return 0;
    // Example: a track 200 long with its pivot in the middle starts at -100, so local 50 gives 150
    // / 200 = 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    return reversed ? 1 - t : t;
}

RectTransform* ParentRect(RectTransform* rt) {
    if (!rt) return nullptr;
    Transform* p = rt->transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- slider

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    // NaN would pass straight through the clamp, so it is replaced first. The bounds are sorted
    // because a range may run downwards, with min_ above max_.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clean(v);
    if (v == value_) {
        // The visuals are refreshed even for an equal value, since the range may have changed
        // around it.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Emit(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// An empty range reads as 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * n); }

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = min;
    max_ = max;
    // Fits the old value to the new range and notifies only if that changes it: 8 in a new range
    // of 0..5 becomes 5.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    // The fill is placed by its anchors alone; a leftover size would make it overhang.
    if (fill) {
        fill->SetSizeDelta({0, 0});
        fill->SetAnchoredPosition({0, 0});
    }
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(int(direction_));
    bool rev = Reversed(int(direction_));
    float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* f = fill_.Get()) {
        glm::vec2 lo = f->anchorMin(), hi = f->anchorMax();
        // At 0.3 the fill spans 0..0.3, or 0.7..1 when reversed.
        lo[axis] = rev ? 1 - n : 0;
        hi[axis] = rev ? 1 : n;
        lo[1 - axis] = 0;
        hi[1 - axis] = 1;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.Get()) {
        glm::vec2 lo = h->anchorMin(), hi = h->anchorMax();
        // Both anchors meet on the track axis, so the handle's length there comes from its own
        // sizeDelta; across the track it stretches with the parent.
        lo[axis] = hi[axis] = rev ? 1 - n : n;
        lo[1 - axis] = 0;
        hi[1 - axis] = 1;
        h->SetAnchors(lo, hi);
    }
}

// The handle's anchors are fractions of its parent, so measuring the pointer against that same
// parent puts the handle under the finger.
RectTransform* Slider::Track() const {
    if (RectTransform* t = ParentRect(handle_.Get())) return t;
    if (RectTransform* t = ParentRect(fill_.Get())) return t;
    return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    RectTransform* track = Track();
    if (!track) return;
    int axis = AxisOf(int(direction_));
    SetNormalizedValue(AlongTrack(*track, e.canvasPosition, axis, Reversed(int(direction_))));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateFromPointer(e);
}

// Without the threshold the value follows the smallest movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e);
}

// ---------------------------------------------------------------- scrollbar

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    // Snaps to evenly spaced stops: with 5 steps, 0.4 * 4 rounds to 2, giving 0.5. Zero or one
    // step leaves the value continuous.
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    // Compared after snapping, so movement within one step does not notify.
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Emit(value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = std::max(0, n);
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.Get();
    if (!h) return;
    int axis = AxisOf(int(direction_));
    // The handle can travel only 1 - size_ of the track: value 0.25 and size 0.2 give 0.2..0.4, or
    // 0.6..0.8 when reversed.
    float start = value_ * (1 - size_);
    if (Reversed(int(direction_))) start = 1 - size_ - start;
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = start;
    hi[axis] = start + size_;
    h->SetAnchors(lo, hi);
}

RectTransform* Scrollbar::Track() const {
    if (RectTransform* t = ParentRect(handle_.Get())) return t;
    return gameObject().GetComponent<RectTransform>();
}

float Scrollbar::PointerValue(const PointerEventData& e, float grabOffset) const {
    RectTransform* track = Track();
    // A handle that fills the track has no room to move, and the division below would be by zero.
    if (!track || size_ >= 1) return value_;
    int axis = AxisOf(int(direction_));
    float t = AlongTrack(*track, e.canvasPosition, axis, Reversed(int(direction_))) - grabOffset;
    // Undoes the start formula of UpdateVisuals. The result may fall outside 0..1; Set clamps it.
    return t / (1 - size_);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    RectTransform* h = handle_.Get();
    int axis = AxisOf(int(direction_));
    RectTransform* track = Track();
    // grab_ is the distance from the handle's start to the finger, as a fraction of the track.
    // With value 0.5 and size 0.2 the handle starts at 0.4, so a press at 0.45 stores 0.05;
    // dragging to 0.65 then gives 0.6 / 0.8 = 0.75.
    if (h && track && h->ContainsCanvasPoint(e.canvasPosition)) {
        // Took the handle: keep the finger where it took it.
        grab_ = AlongTrack(*track, e.canvasPosition, axis, Reversed(int(direction_))) - value_ * (1 - size_);
        return;
    }
    // Pressed the track: centre the handle there.
    grab_ = size_ * 0.5f;
    SetValue(PointerValue(e, grab_));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
// Nothing to record: OnPointerDown has already set the grab offset.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetValue(PointerValue(e, grab_));
}

}  // namespace engine
