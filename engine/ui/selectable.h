#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;
class RectTransform;

// Tints for the states of a control, multiplied into its target graphic.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // real-time seconds
};

// Base of controls the player presses: tracks pressed/disabled state and tints the target
// graphic (by default the graphic on its own object). A control is interactable when its
// own flag is set and no CanvasGroup above it says otherwise.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const;
    State state() const;

    Graphic* targetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Moves the tint to the current state (at once, or fading in Update).
    void ApplyState(bool instant);

private:
    glm::vec4 StateColor() const;

    Handle<Graphic> target_;
    Handle<RectTransform> rect_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    glm::vec4 tintFrom_{1.0f}, tintTo_{1.0f};
    float fadeElapsed_ = 0, fadeTime_ = 0;
};

}  // namespace engine
