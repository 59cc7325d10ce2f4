#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Scrollbar;

// Moves a content rectangle inside a viewport by dragging and the wheel, with inertia
// after a flick. Elastic lets the content be pulled past its ends and springs back;
// Clamped keeps it inside. The content should be a child of the viewport (which clips it
// when it has a RectMask2D); the viewport defaults to the scroll view's own rectangle.
//
// Normalized positions run 0..1: horizontal 0 shows the left end, vertical 0 the bottom end
// and 1 the top. Values outside 0..1 place the content past its ends; Clamped pulls it back
// at the next frame (or when the view is shown again), Elastic springs back. A position set
// before the view was first laid out is applied after its first layout.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 60.0f;  // canvas units per wheel step
    Signal<glm::vec2> onValueChanged;

    void SetContent(RectTransform* content) { content_ = content; }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* content() const { return content_.Get(); }
    RectTransform* viewport() const;
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 size() const { return max - min; }
    };
    // The viewport's rectangle and the content's, both in the viewport's local space.
    bool GetBounds(Bounds& view, Bounds& content) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetNormalizedPosition(int skipAxis, float value);
    void SetContentPosition(glm::vec2 p);
    void UpdateScrollbars();

    Handle<RectTransform> content_, viewport_;
    Handle<Scrollbar> hBar_, vBar_;
    Signal<float>::Connection hBarLink_, vBarLink_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    int dragPointer_ = -1;
    glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    glm::vec2 prevNormalized_{-1.0f};
    bool scrolling_ = false;
    // A position asked for before the first layout, applied once there is one.
    glm::vec2 pending_{-1e30f};
};

}  // namespace engine
