/*
 * Tallies a frame's visible batches and unhidden spheres into fresh statistics.
 */
#include "engine/render/null_renderer.h"

#include "engine/render/sphere_batch.h"

namespace engine {

void NullRenderer::Render(const RenderFrame& frame) {
    stats_ = {};
    for (const RenderBatch& b : frame.batches) {
        if (!b.visible) continue;
        ++stats_.batches;
        for (const SphereInstance& s : b.batch->instances()) stats_.spheresDrawn += s.hidden ? 0 : 1;
    }
    // All spheres count as one instanced draw: 500 spheres in 3 batches give 1, none gives 0.
    stats_.sphereDrawCalls = stats_.spheresDrawn > 0 ? 1 : 0;
    stats_.drawCalls = stats_.sphereDrawCalls;
    stats_.particles = int(frame.particles.size());
    ++frames_;
}

}  // namespace engine
