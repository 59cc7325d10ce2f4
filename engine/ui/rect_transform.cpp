/*
 * Stores how a UI element is anchored, sized and placed in its parent, and converts between the
 * ways of stating that. Setters ignore an equal value and otherwise raise the input version
 * through Touch, so repeating the same layout marks nothing as changed. Children and Attached give
 * layout code quick access to child elements and to the parts on the same object, checking by id
 * that what was remembered is still there.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return go.AddComponent<RectTransform>();
}

GameObject& CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.AddComponent<RectTransform>();
    return go;
}

namespace {
RectTransform* ParentRect(const Component& c) {
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

void RectTransform::Awake() {
    if (auto* p = ParentRect(*this)) p->ChildrenChanged();
}
void RectTransform::OnEnable() { Touch(); }
void RectTransform::OnDisable() {
    if (auto* p = ParentRect(*this)) p->Touch();  // a layout group loses a child
}
void RectTransform::OnDestroy() {
    if (auto* p = ParentRect(*this)) p->ChildrenChanged();
}

void RectTransform::Touch() { ++inputVersion_; }

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Touch();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Touch();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Touch();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Touch();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Touch();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves only the lower-left corner. With pivot 0.5, size 100 and position 0, changing the offset
// from -50 to -30 gives size 80 and position 10, so offsetMax stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 delta = v - offsetMin();
    SetSizeDelta(sizeDelta_ - delta);
    SetAnchoredPosition(anchoredPosition_ + delta * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 delta = v - offsetMax();
    SetSizeDelta(sizeDelta_ + delta);
    SetAnchoredPosition(anchoredPosition_ + delta * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = int(axis);
    // Uses the parent rectangle last seen, with a negative size counted as 0, so the result holds
    // for that parent size only.
    float parentSize = parentRectSeen_.size[a] >= 0 ? parentRectSeen_.size[a] : 0.0f;
    glm::vec2 d = sizeDelta_;
    d[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(d);
}

void RectTransform::Stretch(glm::vec2 offMin, glm::vec2 offMax) {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta(offMax - offMin);
    // Chosen so that offsetMin and offsetMax come out as the given values whatever the pivot:
    // offsets 10 and -10 with pivot 0.5 give sizeDelta -20 and position 0.
    SetAnchoredPosition(offMin + (offMax - offMin) * pivot_);
}

// The anchor also becomes the pivot, so anchor (1, 1) with position (-10, -10) puts the element's
// upper-right corner 10 units inside the parent's.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SetAnchors(anchor, anchor);
    SetPivot(anchor);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    glm::vec2 a = rect_.min, b = rect_.max();
    auto map = [&](glm::vec2 p) { return glm::vec2(toCanvas_ * glm::vec4(p, 0.0f, 1.0f)); };
    return {map(a), map({b.x, a.y}), map(b), map({a.x, b.y})};
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvasPoint) const {
    // Only the 2D part matters: the UI lies in the canvas plane.
    glm::mat2 m{glm::vec2(toCanvas_[0]), glm::vec2(toCanvas_[1])};
    float det = glm::determinant(m);
    if (std::abs(det) < 1e-12f) return glm::vec2(1e30f);  // scaled to nothing: outside everything
    return glm::inverse(m) * (canvasPoint - glm::vec2(toCanvas_[3]));
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
    return rect_.Contains(CanvasToLocal(canvasPoint));
}

// The returned list is a cache that a later call may rebuild, so don't hold on to it while
// children are added or removed.
const std::vector<RectTransform*>& RectTransform::Children() {
    if (!ui_) ui_ = &world().Get<UiSystem>();
    const auto& kids = transform().children();
    // Same transforms in the same order; after any destroy, also the same objects (a new
    // object can reuse a freed address).
    bool same = !childrenStale_ && kids.size() == childTransforms_.size() &&
                std::equal(kids.begin(), kids.end(), childTransforms_.begin());
    // Ids are compared only when the destroy epoch has moved, which keeps the usual call down to
    // comparing pointers.
    if (same && childrenEpoch_ != ui_->destroyEpoch()) {
        for (size_t i = 0; same && i < kids.size(); ++i) same = kids[i]->gameObject().id() == childIds_[i];
    }
    if (!same) {
        childTransforms_.assign(kids.begin(), kids.end());
        childIds_.clear();
        children_.clear();
        for (Transform* k : kids) {
            childIds_.push_back(k->gameObject().id());
            RectTransform* rt = k->gameObject().GetComponent<RectTransform>();
            // Children without a RectTransform are left out of the result but stay in the
            // remembered transforms, or the comparison above would fail on each call.
            if (rt) children_.push_back(rt);
        }
        childrenStale_ = false;
    }
    childrenEpoch_ = ui_->destroyEpoch();
    return children_;
}

void RectTransform::Attach(Part part, Component& c) {
    parts_[size_t(part)] = c.id();
    partsMask_ |= 1u << unsigned(part);
    Touch();
}

void RectTransform::Detach(Part part, Component& c) {
    // A part clears the slot only if it still holds it, so one that was replaced earlier can't
    // remove its successor.
    if (parts_[size_t(part)] == c.id()) {
        parts_[size_t(part)] = ComponentId{};
        partsMask_ &= ~(1u << unsigned(part));
    }
    Touch();
}

Component* RectTransform::Attached(Part part) const {
    // The mask answers for empty slots without looking up an id in the world.
    if (!(partsMask_ & (1u << unsigned(part)))) return nullptr;
    ComponentId id = parts_[size_t(part)];
    Component* c = world().Resolve(id);
    return c && !c->isDestroyed() && c->enabled() ? c : nullptr;
}

}  // namespace engine
