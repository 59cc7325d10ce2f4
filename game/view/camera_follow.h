#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/tween/tween_manager.h"
#include "game/view/free_area.h"

namespace game {

// The camera rig: the view camera hangs under it, so moving the rig up and down keeps the
// part being coloured framed.
class CameraFollow : public engine::Component {
public:
    static constexpr float kFocusSeconds = 0.5f;

    // Where the rig stands relative to the focus height: x and z as given, y above the focus.
    glm::vec3 OffSet{0.0f, 2.0f, -8.0f};
    // Home position while no model is open.
    glm::vec3 Vec3Reset{0.0f, 2.0f, -8.0f};
    // The session's camera; also the one the slider zoom drives.
    engine::Handle<engine::Camera> Camera;

    // Glides to (OffSet.x, y + OffSet.y, OffSet.z) in 0.5 s.
    engine::TweenRef FocusMove(float y);
    glm::vec3 FocusPosition(float y) const { return {OffSet.x, y + OffSet.y, OffSet.z}; }
    // Home at once, then a 0.5 s tween of the local position to home (the player left the model).
    void ResetDefault();
    // Where on the view the part being coloured may go (the HUD sets it from its layout).
    FreeArea freeArea = FreeArea::Default();

    // Slides the camera across under the rig by `by` (world units), so a pinch keeps the point
    // between the fingers where it is. The slide stays within what the rig shows at the
    // widest zoom, `depth` ahead, so zooming back out comes back to the framed view; a focus
    // move glides it back to the middle.
    void Pan(glm::vec3 by, float depth);
    // The camera's slide under the rig now (world units, the rig's axes).
    glm::vec3 pan() const;

protected:
    void LateUpdate() override;

private:
    void KeepPanInView();
    float panDepth_ = 0;

};

}  // namespace game
