#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Awake() {
    UiPart::Awake();
    world().Get<UiSystem>().Register(*this);
    // A canvas is there to be touched: make sure something turns touches into UI events.
    world().Get<EventSystem>();
}

void Canvas::OnDestroy() {
    world().Get<UiSystem>().Unregister(*this);
    UiPart::OnDestroy();
}

void Canvas::FitScreen(glm::vec2 screen) {
    glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    screen = glm::max(screen, glm::vec2(1.0f));
    scale_ = std::min(screen.x / ref.x, screen.y / ref.y);
    offset_ = (screen - ref * scale_) * 0.5f;
}

}  // namespace engine
