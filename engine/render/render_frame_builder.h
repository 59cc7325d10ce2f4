#pragma once
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

class World;

// Fills `frame` from the world: the main camera, every sphere batch (inactive ones flagged
// not visible, so pooled objects cost no upload when they come back), the material table,
// live particles and the UI draw list. Reuses the frame's vectors.
void GatherRenderFrame(World& world, RenderFrame& frame);

// A sphere whose material carries a label (a number drawn on its face) in this frame.
struct LabelledSphere {
    const SphereBatch* batch = nullptr;
    int index = 0;  // into the batch's instances
    int label = 0;
};
// Every labelled sphere of the frame's drawn batches (hidden spheres and batches left out).
std::vector<LabelledSphere> LabelledSpheres(const RenderFrame& frame);

}  // namespace engine
