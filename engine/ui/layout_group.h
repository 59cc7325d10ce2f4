#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_part.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its element. Children are pinned to the element's top-left
// corner and moved (and sized, when the group controls sizes) by the group; the work is
// redone only when the children, their sizes, the element's size or the settings changed.
// Children with a LayoutElement that ignores layout are left alone.
class LayoutGroup : public UiPart {
public:
    LayoutGroup() : UiPart(RectTransform::Part::LayoutGroup) {}

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Called by the layout walk after the element's own rectangle is known.
    void Arrange(RectTransform& self);
    // The size the children need, padding included.
    glm::vec2 PreferredSize(RectTransform& self);
    uint64_t arrangeCount() const { return arrangeCount_; }

    // What a group reads from a child: LayoutElement values first, then a nested group's or
    // a graphic's preferred size, then the child's current size.
    static float ChildPreferred(RectTransform& child, int axis);
    static float ChildFlexible(RectTransform& child, int axis);
    static bool IgnoresLayout(RectTransform& child);
    // Puts a child at `pos` (from the element's top-left edge, growing right/down) with `size`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos);

protected:
    virtual void DoArrange(RectTransform& self, const std::vector<RectTransform*>& kids) = 0;
    virtual glm::vec2 DoPreferred(RectTransform& self, const std::vector<RectTransform*>& kids) = 0;
    virtual uint64_t SettingsHash() const;
    static uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
    static uint64_t MixF(uint64_t h, float f);

private:
    std::vector<RectTransform*>& LayoutChildren(RectTransform& self);
    uint64_t Signature(RectTransform& self);

    std::vector<RectTransform*> scratch_;
    uint64_t arrangedSignature_ = 0;
    uint64_t preferredSignature_ = 0;
    glm::vec2 preferred_{0.0f};
    uint64_t arrangeCount_ = 0;
};

// Children in a row (horizontal) or a column (vertical, top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    float spacing = 0;
    // Set the children's sizes from their preferred sizes (else keep their own sizes).
    bool childControlWidth = false, childControlHeight = false;
    // Share out spare room: widen controlled children, or spread out the others.
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

protected:
    void DoArrange(RectTransform& self, const std::vector<RectTransform*>& kids) override;
    glm::vec2 DoPreferred(RectTransform& self, const std::vector<RectTransform*>& kids) override;
    uint64_t SettingsHash() const override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for n children at the element's current size.
    glm::ivec2 GridSize(RectTransform& self, int n) const;

protected:
    void DoArrange(RectTransform& self, const std::vector<RectTransform*>& kids) override;
    glm::vec2 DoPreferred(RectTransform& self, const std::vector<RectTransform*>& kids) override;
    uint64_t SettingsHash() const override;
};

// Sizes its element to its content: the layout group's needs, or the graphic's (text,
// picture). MinSize is treated as PreferredSize.
class ContentSizeFitter : public UiPart {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    ContentSizeFitter() : UiPart(RectTransform::Part::Fitter) {}
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Called by the layout walk before the element's rectangle is worked out.
    void Fit(RectTransform& self, const struct UiRect& parentRect);
};

}  // namespace engine
