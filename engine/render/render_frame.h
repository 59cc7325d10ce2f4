#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/render/sphere_materials.h"

namespace engine {

class SphereBatch;
struct DrawList;
class ImageStore;

// A sphere batch as the renderer sees it this frame.
struct RenderBatch {
    SphereBatch* batch = nullptr;  // valid until the next world tick
    ComponentId id;
    glm::mat4 localToWorld{1.0f};
    bool visible = true;  // false: keep its data on the GPU but draw nothing (pooled, inactive)
};

struct RenderParticle {
    glm::vec3 position{0.0f};
    float size = 0;
    glm::vec4 color{1.0f};
};

// Everything one frame draws, gathered from the world after its tick. The renderer reads
// only this, so headless runs, benchmarks and the window share one path.
struct RenderFrame {
    int width = 0;  // viewport in pixels (the main camera's pixel size)
    int height = 0;
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};

    std::vector<RenderBatch> batches;
    const std::vector<SphereMaterial>* materials = nullptr;
    uint64_t materialsVersion = 0;
    std::vector<RenderParticle> particles;

    const DrawList* ui = nullptr;  // canvas units, drawn on top
    const ImageStore* images = nullptr;

    // Changes whenever anything drawn changes; equal signatures mean an identical picture.
    uint64_t signature = 0;
};

}  // namespace engine
