/*
 * Decides whether a tap on a button's centre would click it: the button's own state first, then a
 * layout refresh, then a raycast whose nearest click handler must be the button's object.
 */
#include "engine/ui/tap_reach.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::optional<glm::vec2> ScreenCentre(GameObject& element) {
    auto* rect = element.GetComponent<RectTransform>();
    auto* canvas = element.GetComponentInParent<Canvas>();
    if (!rect || !canvas) return std::nullopt;
    auto c = rect->CanvasCorners();
    return canvas->CanvasToScreen((c[0] + c[1] + c[2] + c[3]) * 0.25f);
}

GameObject* ClickTakerAt(World& world, glm::vec2 screen) {
    GameObject* top = world.Get<UiSystem>().RaycastScreen(screen).object;
    return top ? EventSystem::FindHandler<IPointerClickHandler>(top) : nullptr;
}

bool TapWouldClick(World& world, Button& button) {
    GameObject& go = button.gameObject();
    if (!go.activeInHierarchy() || !button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    // Must come before the centre and the raycast are taken, since both read what the last layout
    // left.
    world.Get<UiSystem>().Refresh();
    std::optional<glm::vec2> centre = ScreenCentre(go);
    if (!centre) return false;
    const glm::vec2 screen = world.Get<Input>().screenSize();
    // The far edges are outside: on a 1080 wide screen x 1079.5 passes and 1080 does not.
    if (centre->x < 0 || centre->y < 0 || centre->x >= screen.x || centre->y >= screen.y) return false;
    return ClickTakerAt(world, *centre) == &go;
}

}  // namespace engine
