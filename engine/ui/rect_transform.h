#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class UiSystem;
class World;

// A rectangle in its parent's local space (origin at the rectangle's pivot for rect()).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const UiRect&) const = default;
};

// Where a UI element sits inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle (0,0 bottom left .. 1,1 top right); equal anchors pin a point, split
// anchors stretch. The element's size is the anchors' span plus `sizeDelta`; its pivot lands
// at the anchor point (interpolated by the pivot between the anchors) plus
// `anchoredPosition`. Units are canvas units (the canvas is 1080x1920), y up.
//
// The layout writes the element's Transform local position (x, y); moving the Transform by
// hand (a tween) moves `anchoredPosition` with it. Rotation and scale of the Transform
// turn and scale the element and its children as drawn and as hit.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& go);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Edges relative to the anchors: offsetMin is the bottom-left corner's offset from the
    // lower anchor, offsetMax the top-right corner's from the upper one.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the element `size` long on one axis whatever its anchors (uses the last layout).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent, with optional insets.
    void Stretch(glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});
    // Pins to one anchor point with a fixed size (anchors = pivot = `anchor`).
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in local space (relative to the pivot) as of the last layout.
    const UiRect& rect() const { return rect_; }
    // Canvas-space corners as of the last layout: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> CanvasCorners() const;
    const glm::mat4& localToCanvas() const { return toCanvas_; }
    glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;

    // Plumbing for the UI components: each tells its object's RectTransform it is there.
    enum class Part { Graphic, LayoutGroup, Fitter, Mask, Group, Element, Canvas };
    void Attach(Part part, Component& c);
    void Detach(Part part, Component& c);
    // The live component attached as `part`, if any.
    Component* Attached(Part part) const;
    // Marks the element for a new layout (its content's preferred size changed).
    void SetLayoutDirty() { Touch(); }
    // Child elements (objects with a RectTransform) in sibling order; refreshed when the
    // children changed. Entries may be inactive.
    const std::vector<RectTransform*>& Children();
    // The parent rectangle the last layout used (size -1 before the first layout).
    const UiRect& parentRect() const { return parentRectSeen_; }

    // False when a CanvasGroup above (or here) turns interaction off (as of the last layout).
    bool groupsAllowInteraction() const { return groupsInteractable_; }

    // Grows on every change to the layout inputs above.
    uint64_t version() const { return inputVersion_; }
    // How many times the layout recomputed this element (for tests of the dirty rules).
    uint64_t layoutCount() const { return layoutCount_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UiSystem;

    void Touch();
    void ChildrenChanged() { childrenStale_ = true; }

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f, 100.0f};
    uint64_t inputVersion_ = 1;

    // Layout results.
    uint64_t computedVersion_ = 0;
    UiRect parentRectSeen_{{-1e30f, -1e30f}, {-1, -1}};
    UiRect rect_;
    glm::vec2 writtenPosition_{0.0f};
    bool positionWritten_ = false;
    glm::mat4 toCanvas_{1.0f};
    bool groupsInteractable_ = true;
    uint64_t layoutCount_ = 0;

    // The UI components on this object, by id so a destroyed one simply stops resolving.
    std::array<ComponentId, 7> parts_{};
    uint32_t partsMask_ = 0;  // which parts are attached, to skip lookups for the rest

    // Children as of the last walk, to avoid looking components up every frame.
    std::vector<Transform*> childTransforms_;
    std::vector<ObjectId> childIds_;
    std::vector<RectTransform*> children_;
    bool childrenStale_ = true;
    uint64_t childrenEpoch_ = 0;
    UiSystem* ui_ = nullptr;
};

// Makes a UI object (with a RectTransform) under `parent`.
GameObject& CreateUiObject(World& world, std::string name, Transform* parent = nullptr);

}  // namespace engine
