#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_part.h"

namespace engine {

// The root of a UI tree. Its rectangle is the reference resolution (1080x1920 canvas
// units, origin bottom left), scaled uniformly to fit the screen and centred, so the whole
// canvas is always visible (bars on the other axis). Canvases draw in `sortingOrder`, then
// in creation order; later ones are on top and are hit first.
class Canvas : public UiPart {
public:
    Canvas() : UiPart(RectTransform::Part::Canvas) {}

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;

    // Screen pixels per canvas unit and the screen pixel of the canvas origin, as of the
    // last layout.
    float scaleFactor() const { return scale_; }
    glm::vec2 screenOffset() const { return offset_; }
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return (screen - offset_) / scale_; }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return offset_ + canvas * scale_; }
    // Fits the canvas to a screen of this many pixels.
    void FitScreen(glm::vec2 screenPixels);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};
};

}  // namespace engine
