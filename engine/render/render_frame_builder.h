#pragma once
#include "engine/render/render_frame.h"

namespace engine {

class World;

// Fills `frame` from the world: the main camera, every sphere batch (inactive ones flagged
// not visible, so pooled objects cost no upload when they come back), the material table,
// live particles and the UI draw list. Reuses the frame's vectors.
void GatherRenderFrame(World& world, RenderFrame& frame);

}  // namespace engine
