#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/view/free_area.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFollow;
class ModelController;
class PartTheModel;

// The widest one marble is ever shown by framing or zooming, as a share of the view's width:
// past that a part is no easier to tap (a fingertip covers a third of such a marble), only
// harder to recognise, with nothing around it left in sight.
inline constexpr float kMaxMarbleShare = 1.0f / 8.0f;

// A marble's radius in world units, as the part is scaled now.
float MarbleRadius(const PartTheModel& part);

// The marbles of a model's part at their rest place (where the part sits once dropped), in
// world space as the model stands now; index -1: every part.
struct RestMarbles {
    std::vector<glm::vec3> centres;
    float radius = 0;
    bool empty() const { return centres.empty(); }
};
RestMarbles PartRestMarbles(const ModelController& model, int index);

// The rig offset that shows the marbles as large as the free area lets them be (one marble at
// most kMaxMarbleShare of the view wide), clear of the HUD, once the rig stands at focus
// height `focusY`. The camera looks down +Z from the rig.
// Nothing when there are no marbles or nothing fits.
std::optional<glm::vec3> FramingOffset(const engine::Camera& camera, const FreeArea& area, const RestMarbles& marbles,
                                       float focusY);

// Sets the rig's offset for the model's part `index` (the rig's next focus move to `focusY`
// then frames it). False when the part has no marbles.
bool FramePart(CameraFollow& rig, const ModelController& model, int index, float focusY);

// The same for the whole model, every part at its rest place (the won model).
bool FrameModel(CameraFollow& rig, const ModelController& model, float focusY);

// Where a part is on screen through the camera as it stands: its marbles' bounds in pixels
// (origin bottom left) and one marble's diameter in pixels at the part's middle.
struct PartOnScreen {
    glm::vec2 lo{0.0f}, hi{0.0f};
    float marblePixels = 0;
    float height() const { return hi.y - lo.y; }
};
PartOnScreen MeasurePart(const engine::Camera& camera, const ModelController& model, int index);

}  // namespace game
