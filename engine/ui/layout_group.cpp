/*
 * Places the children of a UI element in a row, column or grid, and sizes an element to its
 * content. Arrange and PreferredSize hash the settings, the element's size and its children into a
 * signature, and run the subclass's DoArrange or DoPreferred only when that differs from the one
 * stored. Measuring goes down the tree, since a child that is itself a group is asked for its own
 * PreferredSize. Results are written to the children as anchors, size deltas and anchored
 * positions. ContentSizeFitter applies the same measurements to its own element.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

namespace {
// Null when the part is missing, disabled or destroyed, so disabling a LayoutElement also ends its
// overrides. The cast relies on only a LayoutElement being attached under this part.
LayoutElement* ElementOf(RectTransform& rt) {
    return static_cast<LayoutElement*>(rt.Attached(RectTransform::Part::Element));
}
LayoutGroup* GroupOf(RectTransform& rt) { return static_cast<LayoutGroup*>(rt.Attached(RectTransform::Part::LayoutGroup)); }
Graphic* GraphicOf(RectTransform& rt) { return static_cast<Graphic*>(rt.Attached(RectTransform::Part::Graphic)); }

// The child's own size on an axis when nobody controls it, from its current settings (its
// last layout may be older than a size just set).
float CurrentSize(RectTransform& child, int axis) {
    float parentSize = 0;
    if (Transform* p = child.transform().parent()) {
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) parentSize = std::max(prt->rect().size[axis], 0.0f);
    }
    // The anchors claim a share of the parent and sizeDelta adds to it: in a 400 wide parent,
    // anchors 0 to 1 with sizeDelta -20 give 380. With both anchors on one point, the size is
    // sizeDelta alone.
    float span = child.anchorMax()[axis] - child.anchorMin()[axis];
    return std::max(0.0f, parentSize * span + child.sizeDelta()[axis]);
}
}  // namespace

uint64_t LayoutGroup::MixF(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, bits);
}

// Overrides start from this value and mix in their own fields. A setting left out of the hash
// could change without causing a new layout.
uint64_t LayoutGroup::SettingsHash() const {
    uint64_t h = 1469598103934665603ull;
    h = MixF(h, padding.left);
    h = MixF(h, padding.right);
    h = MixF(h, padding.top);
    h = MixF(h, padding.bottom);
    return Mix(h, uint64_t(childAlignment));
}

bool LayoutGroup::IgnoresLayout(RectTransform& child) {
    LayoutElement* e = ElementOf(child);
    return e && e->ignoreLayout;
}

float LayoutGroup::ChildPreferred(RectTransform& child, int axis) {
    if (LayoutElement* e = ElementOf(child)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // Zero counts as set, so a preferred size of 0 collapses the child; a negative value falls
        // through to the next source.
        if (v >= 0) return v;
    }
    // A nested group has the last word even if the child also has a graphic.
    if (LayoutGroup* g = GroupOf(child)) return g->PreferredSize(child)[axis];
    if (Graphic* gr = GraphicOf(child)) {
        float v = gr->PreferredSize(child.world())[axis];
        if (v >= 0) return v;
    }
    return CurrentSize(child, axis);
}

float LayoutGroup::ChildFlexible(RectTransform& child, int axis) {
    if (LayoutElement* e = ElementOf(child)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Both 0 and the unset -1 end up as 0, so a weight can't turn negative and pull room away
        // from the siblings.
        if (v > 0) return v;
    }
    return 0;
}

// The size must be written before the position, because the position step reads sizeDelta back to
// allow for the pivot.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetAnchors({0, 1}, {0, 1});
    glm::vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    SetChildPositionAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors({0, 1}, {0, 1});
    // Pinned to one point, the child's size is its sizeDelta, and the anchored position places its
    // pivot. For pos 20, size 100 and pivot 0.5, x becomes 70 and y becomes -70, since y grows
    // upwards.
    float size = child.sizeDelta()[axis];
    glm::vec2 ap = child.anchoredPosition();
    // From the top-left corner: right along x, down along y.
    ap[axis] = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1.0f - child.pivot().y);
    child.SetAnchoredPosition(ap);
}

// The returned list is the group's own scratch buffer, overwritten by the next call on the same
// group. Nested groups fill their own buffers, so measuring them inside a pass leaves this list
// intact.
std::vector<RectTransform*>& LayoutGroup::LayoutChildren(RectTransform& self) {
    scratch_.clear();
    for (RectTransform* c : self.Children()) {
        GameObject& go = c->gameObject();
        if (!go.activeSelf() || go.isPendingDestroy() || c->isDestroyed() || IgnoresLayout(*c)) continue;
        scratch_.push_back(c);
    }
    return scratch_;
}

uint64_t LayoutGroup::Signature(RectTransform& self) {
    uint64_t h = SettingsHash();
    h = MixF(h, self.rect().size.x);
    h = MixF(h, self.rect().size.y);
    for (RectTransform* c : self.Children()) {
        GameObject& go = c->gameObject();
        bool counts = go.activeSelf() && !go.isPendingDestroy() && !c->isDestroyed();
        // Mixing depends on order, so reordering the siblings changes the signature as well as
        // adding or replacing one.
        h = Mix(h, (uint64_t(go.id().index) << 32) | go.id().generation);
        h = Mix(h, counts ? 1 : 0);
        // A hidden child adds only its id and this flag, so edits to it cause no new layout until
        // it is shown.
        if (!counts) continue;
        h = Mix(h, c->version());
        // These are plain public fields, and writing them raises no version, so their values are
        // mixed in directly.
        if (LayoutElement* e = ElementOf(*c)) {
            h = Mix(h, e->ignoreLayout);
            for (float f : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                            e->flexibleHeight}) {
                h = MixF(h, f);
            }
        }
    }
    return h;
}

void LayoutGroup::Arrange(RectTransform& self) {
    uint64_t sig = Signature(self);
    if (sig == arrangedSignature_) return;
    DoArrange(self, LayoutChildren(self));
    ++arrangeCount_;
    // Moving the children changed their versions; remember the settled state, so the next
    // frame sees no change.
    arrangedSignature_ = Signature(self);
}

glm::vec2 LayoutGroup::PreferredSize(RectTransform& self) {
    uint64_t sig = Signature(self);
    if (sig != preferredSignature_) {
        preferred_ = DoPreferred(self, LayoutChildren(self));
        // The row, column and grid versions of DoPreferred only read the children, so the
        // signature taken beforehand still holds; Arrange has to take a new one.
        preferredSignature_ = sig;
    }
    return preferred_;
}

// ---------------------------------------------------------------- row / column

uint64_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    uint64_t h = LayoutGroup::SettingsHash();
    h = MixF(h, spacing);
    // Each flag has its own bit, 0 to 5, so no two combinations pack to the same value.
    return Mix(h, uint64_t(childControlWidth) | uint64_t(childControlHeight) << 1 | uint64_t(childForceExpandWidth) << 2 |
                      uint64_t(childForceExpandHeight) << 3 | uint64_t(reverseArrangement) << 4 | uint64_t(vertical_) << 5);
}

glm::vec2 HorizontalOrVerticalLayoutGroup::DoPreferred(RectTransform& self, const std::vector<RectTransform*>& kids) {
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    // A child whose size the group leaves alone takes the room it has, not its picture's size.
    const bool control[2] = {childControlWidth, childControlHeight};
    auto size = [&](RectTransform& c, int axis) { return control[axis] ? ChildPreferred(c, axis) : CurrentSize(c, axis); };
    float sum = 0, widest = 0;
    for (RectTransform* c : kids) {
        sum += size(*c, main);
        widest = std::max(widest, size(*c, cross));
    }
    // Spacing lies only between children: widths 50, 60 and 70 with spacing 10 and padding 5 on
    // both sides need 180 + 20 + 10 = 210. An empty group needs just its padding.
    if (!kids.empty()) sum += spacing * float(kids.size() - 1);
    glm::vec2 pad(padding.left + padding.right, padding.top + padding.bottom);
    glm::vec2 out;
    out[main] = sum + pad[main];
    out[cross] = widest + pad[cross];
    return out;
}

// The first loop measures along the main axis, then the spare room is given to sizes, gaps or
// alignment, and the second loop places each child on both axes.
void HorizontalOrVerticalLayoutGroup::DoArrange(RectTransform& self, const std::vector<RectTransform*>& kids) {
    // The code below counts n - 1 spacings in unsigned arithmetic and divides by n, so it needs at
    // least one child.
    if (kids.empty()) return;
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    glm::vec2 inner = self.rect().size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    inner = glm::max(inner, glm::vec2(0.0f));
    float start[2] = {padding.left, padding.top};
    glm::vec2 align = AnchorFraction(childAlignment);
    float alignAlong[2] = {align.x, 1.0f - align.y};  // from the top-left edge

    size_t n = kids.size();
    std::vector<float> sizes(n), weights(n);
    float used = spacing * float(n - 1), totalWeight = 0;
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = control[main] ? ChildPreferred(*kids[i], main) : CurrentSize(*kids[i], main);
        // Force expand adds one share on top of the child's own flexible size, so a child with
        // flexible 2 gets 3 shares, and one without any still gets 1.
        weights[i] = ChildFlexible(*kids[i], main) + (expand[main] ? 1.0f : 0.0f);
        totalWeight += weights[i];
        used += sizes[i];
    }
    float surplus = inner[main] - used;
    float gap = 0;  // extra room around each child when spreading without resizing
    float offset = 0;
    // Controlled children grow by weight: a surplus of 60 with weights 1 and 2 adds 20 and 40.
    // When there is too little room nothing shrinks; the last branch lets the row overflow.
    if (surplus > 0 && control[main] && totalWeight > 0) {
        for (size_t i = 0; i < n; ++i) sizes[i] += surplus * weights[i] / totalWeight;
    } else if (surplus > 0 && expand[main]) {
        // Uncontrolled children keep their sizes and are spread out: three children and a surplus
        // of 60 give a gap of 20, half of it on either side of each child.
        gap = surplus / float(n);
    } else {
        // With a surplus of -40 and centred alignment the offset is -20, so the children stick out
        // equally at both ends.
        offset = surplus * alignAlong[main];  // may be negative: overflow keeps the alignment
    }

    float pos = start[main] + offset;
    for (size_t k = 0; k < n; ++k) {
        // Only the order of placing is reversed; sizes stay matched to their children through i.
        size_t i = reverseArrangement ? n - 1 - k : k;
        RectTransform& c = *kids[i];
        if (control[main]) {
            SetChildAlongAxis(c, main, pos + gap * 0.5f, sizes[i]);
        } else {
            SetChildPositionAlongAxis(c, main, pos + gap * 0.5f);
        }
        pos += sizes[i] + gap + spacing;

        float crossSize = CurrentSize(c, cross);
        if (control[cross]) {
            // An expanding or flexible child fills the whole cross axis. Others take their
            // preferred size, but no more than the inner room.
            crossSize = expand[cross] || ChildFlexible(c, cross) > 0 ? inner[cross]
                                                                        : std::min(ChildPreferred(c, cross), inner[cross]);
            crossSize = std::max(crossSize, 0.0f);
        }
        float crossPos = start[cross] + (inner[cross] - crossSize) * alignAlong[cross];
        if (control[cross]) {
            SetChildAlongAxis(c, cross, crossPos, crossSize);
        } else {
            SetChildPositionAlongAxis(c, cross, crossPos);
        }
    }
}

// ---------------------------------------------------------------- grid

uint64_t GridLayoutGroup::SettingsHash() const {
    uint64_t h = LayoutGroup::SettingsHash();
    for (float f : {cellSize.x, cellSize.y, spacing.x, spacing.y}) h = MixF(h, f);
    // The fields don't overlap: corner from bit 0, axis from bit 4, constraint from bit 8 and the
    // count from bit 16.
    return Mix(h, uint64_t(startCorner) | uint64_t(startAxis) << 4 | uint64_t(constraint) << 8 |
                      uint64_t(uint32_t(constraintCount)) << 16);
}

glm::ivec2 GridLayoutGroup::GridSize(RectTransform& self, int n) const {
    // At least one child and one constrained line, because both end up as divisors below.
    n = std::max(n, 1);
    int count = std::max(constraintCount, 1);
    glm::vec2 cell = glm::max(cellSize, glm::vec2(0.0f));
    glm::vec2 inner = self.rect().size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    // k cells need k steps less one spacing, hence the added spacing. With 320 inside, cells of
    // 100 and spacing 10, 330 / 110 gives 3. The small extra keeps rounding from losing a cell
    // that fits exactly.
    auto fits = [&](int axis) {
        float step = cell[axis] + spacing[axis];
        if (step <= 0) return n;
        return std::max(1, int(std::floor((inner[axis] + spacing[axis] + 1e-3f) / step)));
    };
    int cols, rows;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = count;
            // Rounds up, so 7 children in 3 columns take 3 rows.
            rows = (n + cols - 1) / cols;
            break;
        case Constraint::FixedRowCount:
            rows = count;
            cols = (n + rows - 1) / rows;
            break;
        default:
            // A flexible grid fills the start axis first and derives the other count. Capping at n
            // keeps it from claiming columns or rows that would stay empty.
            if (startAxis == Axis::Horizontal) {
                cols = std::min(fits(0), n);
                rows = (n + cols - 1) / cols;
            } else {
                rows = std::min(fits(1), n);
                cols = (n + rows - 1) / rows;
            }
    }
    return {cols, rows};
}

glm::vec2 GridLayoutGroup::DoPreferred(RectTransform& self, const std::vector<RectTransform*>& kids) {
    // GridSize treats 0 children as 1, so the empty case is handled here and leaves only the
    // padding.
    glm::ivec2 g = kids.empty() ? glm::ivec2(0) : GridSize(self, int(kids.size()));
    glm::vec2 size = glm::vec2(g) * cellSize + glm::max(glm::vec2(g) - 1.0f, glm::vec2(0.0f)) * spacing;
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::DoArrange(RectTransform& self, const std::vector<RectTransform*>& kids) {
    if (kids.empty()) return;
    int n = int(kids.size());
    glm::ivec2 g = GridSize(self, n);
    glm::vec2 used = glm::vec2(g) * cellSize + glm::max(glm::vec2(g) - 1.0f, glm::vec2(0.0f)) * spacing;
    glm::vec2 inner = self.rect().size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::vec2 align = AnchorFraction(childAlignment);
    // The whole block is aligned, not each line, so a partly filled last row or column isn't
    // centred on its own.
    glm::vec2 start(padding.left + (inner.x - used.x) * align.x, padding.top + (inner.y - used.y) * (1.0f - align.y));
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            // With 3 columns, child 4 lands at x 1, y 1. The start corner then mirrors the
            // indices, so from the right child 3 moves from x 0 to x 2.
            x = i % g.x;
            y = i / g.x;
        } else {
            y = i % g.y;
            x = i / g.y;
        }
        if (fromRight) x = g.x - 1 - x;
        if (fromBottom) y = g.y - 1 - y;
        SetChildAlongAxis(*kids[size_t(i)], 0, start.x + float(x) * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(*kids[size_t(i)], 1, start.y + float(y) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Fit(RectTransform& self, const UiRect& parentRect) {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // A negative value means no content size is known, and the loop then leaves that axis as it
    // was.
    glm::vec2 want(-1.0f);
    if (LayoutGroup* g = GroupOf(self)) {
        want = g->PreferredSize(self);
    } else if (Graphic* gr = GraphicOf(self)) {
        want = gr->PreferredSize(world());
    }
    glm::vec2 sd = self.sizeDelta();
    FitMode modes[2] = {horizontalFit, verticalFit};
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained || want[a] < 0) continue;
        float parentSize = std::max(parentRect.size[a], 0.0f);
        // Solves size = parent * span + sizeDelta for sizeDelta: wanting 200 in a 400 parent with
        // anchors spanning 0.25 gives 100.
        sd[a] = want[a] - parentSize * (self.anchorMax()[a] - self.anchorMin()[a]);
    }
    self.SetSizeDelta(sd);
}

}  // namespace engine
