#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_part.h"

namespace engine {

class FontLibrary;

// What a graphic is told when it makes its quads.
struct PopulateContext {
    World& world;
    float pixelsPerUnit = 1;  // window pixels per canvas unit (text rasterises at this size)
    FontLibrary* fonts = nullptr;  // the world's, looked up once per frame
};

// Something the UI draws in its rectangle: quads in the element's local space, rebuilt only
// when the graphic, its rectangle or its inputs change. `raycastTarget` graphics are what
// pointer events hit.
class Graphic : public UiPart {
public:
    Graphic() : UiPart(RectTransform::Part::Graphic) {}

    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c);
    // A second colour multiplied in, for the pressed/disabled states of buttons.
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& t);
    glm::vec4 finalColor() const { return color_ * tint_; }

    bool raycastTarget = true;

    // The size the content would like (-1 on an axis that has no opinion).
    virtual glm::vec2 PreferredSize(World& world) const { return {-1, -1}; }
    // Quads in local space for the rectangle `rect`, in paint order.
    virtual void Populate(const PopulateContext& ctx, const UiRect& rect, std::vector<DrawQuad>& out) const = 0;
    // Extra inputs that invalidate the cached quads (e.g. the glyph atlas generation).
    virtual uint64_t ExternalVersion(const PopulateContext& ctx) const { return 0; }

    // Asks for new quads (and a new layout when the preferred size may have changed).
    void SetDirty();
    uint64_t version() const { return version_; }

    // The cached quads, rebuilt when anything they depend on changed.
    const std::vector<DrawQuad>& Quads(const PopulateContext& ctx, const UiRect& rect);
    // The box around the cached quads in local space (empty when there are none).
    glm::vec2 quadsMin() const { return quadsMin_; }
    glm::vec2 quadsMax() const { return quadsMax_; }

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    uint64_t version_ = 1;
    uint64_t builtVersion_ = 0;
    uint64_t builtExternal_ = 0;
    UiRect builtRect_;
    std::vector<DrawQuad> quads_;
    glm::vec2 quadsMin_{0.0f}, quadsMax_{-1.0f};
};

// Clips what lies under this element to its rectangle (scroll views).
class RectMask2D : public UiPart {
public:
    RectMask2D() : UiPart(RectTransform::Part::Mask) {}
};

// Fades, disables or lets clicks through a whole subtree.
class CanvasGroup : public UiPart {
public:
    CanvasGroup() : UiPart(RectTransform::Part::Group) {}
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
