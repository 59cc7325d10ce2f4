#pragma once
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture in a rectangle: stretched (Simple), nine-sliced by the sprite's border (Sliced),
// or partly shown by `fillAmount` (Filled: horizontal, vertical or a radial sweep).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& s);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1 (non-numbers count as 0).
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    // Shows the whole picture at its aspect inside the rectangle (Simple and Filled).
    void SetPreserveAspect(bool keep);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);

    // Sizes the rectangle to the sprite's native size (nothing without a sprite).
    void SetNativeSize();

    glm::vec2 PreferredSize(World& world) const override;
    void Populate(const PopulateContext& ctx, const UiRect& rect, std::vector<DrawQuad>& out) const override;

private:
    UiRect DrawnRect(const UiRect& rect) const;
    void PopulateSliced(const UiRect& r, glm::vec4 color, std::vector<DrawQuad>& out) const;
    void PopulateFilled(const UiRect& r, glm::vec4 color, std::vector<DrawQuad>& out) const;

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

}  // namespace engine
