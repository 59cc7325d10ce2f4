#pragma once
#include <glm/glm.hpp>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {

class Marbles;
class PartTheModel;

// A tap that lands just beside a marble of the selected colour still colours it: the nearest
// such marble whose edge on the screen lies within a fingertip of the tap and which the eye sees
// (it is the first hit along its own ray). A marble hidden behind another is never picked.
namespace ForgivingTap {

// About a fingertip, in reference-canvas units (the canvas is 1080 wide).
inline constexpr float kRadius = 40.0f;

// The marble to colour for a tap at `screenPoint` (pixels, origin bottom left), or null. Only
// unclaimed marbles of colour `number` in `part` are candidates; `radiusPixels` is the reach in
// screen pixels and `layerMask` the marbles' ray-cast layers.
Marbles* Pick(engine::World& world, const engine::Camera& camera, PartTheModel& part, int number,
              glm::vec2 screenPoint, float radiusPixels, int layerMask, float rayLength);

}  // namespace ForgivingTap

}  // namespace game
