#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/texture_id.h"

namespace engine {

class Image;
class RectTransform;

// Hue, saturation, value and alpha, each 0..1.
struct Hsv {
    float h = 0, s = 0, v = 1, a = 1;
};
Hsv RgbToHsv(const glm::vec4& rgba);
glm::vec4 HsvToRgb(const Hsv& hsv);

// An HSV colour picker: a saturation/value square for the current hue and a hue strip
// beside it, each with a cursor. Pressing or dragging in either picks a colour and raises
// onColorChanged. It builds its parts as children ("SV", "Hue") of its object on Awake.
class ColorPicker : public Component {
public:
    Signal<glm::vec4> onColorChanged;

    glm::vec4 color() const { return HsvToRgb(hsv_); }
    const Hsv& hsv() const { return hsv_; }
    // Sets the colour (alpha kept as given); raises onColorChanged when it changed.
    void SetColor(const glm::vec4& rgba);
    void SetColorWithoutNotify(const glm::vec4& rgba);
    void SetHsv(const Hsv& hsv, bool notify = true);

    // Share of the width the hue strip takes (right side).
    static constexpr float kHueWidth = 0.14f;
    static constexpr float kGap = 0.04f;

    // What the parts call when pressed or dragged (canvas point).
    void PickSaturationValue(glm::vec2 canvasPoint);
    void PickHue(glm::vec2 canvasPoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void RefreshVisuals(bool hueChanged);

    Hsv hsv_{0, 0, 1, 1};
    Handle<Image> svImage_, hueImage_, svCursor_, hueCursor_;
    TextureId svTexture_ = kWhiteTexture, hueTexture_ = kWhiteTexture;
    float builtHue_ = -1;
};

// One part of a ColorPicker (the square or the strip), forwarding presses and drags.
class ColorPickerArea : public Component,
                        public IPointerDownHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler {
public:
    enum class Kind { SaturationValue, Hue };
    ColorPickerArea(ColorPicker& picker, Kind kind) : picker_(&picker), kind_(kind) {}
    void OnPointerDown(PointerEventData& e) override { Pick(e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override { Pick(e); }

private:
    void Pick(const PointerEventData& e);
    Handle<ColorPicker> picker_;
    Kind kind_;
};

}  // namespace engine
