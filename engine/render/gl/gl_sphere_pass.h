#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws every marble of every sphere batch in one instanced call: a camera-facing quad per
// sphere, ray-traced in the fragment shader with its exact normal and depth. Instance data
// lives on the GPU in one buffer, a contiguous range per batch; per-batch matrices go in a
// small buffer texture each frame, so moving a part costs 64 bytes and changing a look
// rewrites only the changed instances.
class GlSpherePass {
public:
    GlSpherePass() = default;
    ~GlSpherePass();
    GlSpherePass(const GlSpherePass&) = delete;
    GlSpherePass& operator=(const GlSpherePass&) = delete;

    bool Init(std::string* error);
    void Draw(const RenderFrame& frame, bool antialiasEdges, RenderStats& stats);

private:
    struct GpuSphere {
        glm::vec4 centreRadius;  // local space
        uint16_t material;
        uint16_t batch;
    };
    static_assert(sizeof(GpuSphere) == 20);

    struct BatchState {
        ComponentId id;
        uint64_t version = 0;
        std::vector<glm::vec4> geometry;  // what the enclosure test last saw
        std::vector<uint8_t> hidden;      // caller's flag or enclosed
        std::vector<int32_t> slot;        // instance -> index in `packed`, -1 when not drawn
        std::vector<GpuSphere> packed;    // the drawn instances, in instance order
        int first = 0;                    // offset of `packed` in the GPU buffer
        int enclosed = 0;
        bool seen = false;
    };

    // Brings the cached state up to the batch; returns true when the layout must be rebuilt.
    bool Sync(BatchState& state, const RenderBatch& rb, RenderStats& stats);
    void Rebuild(BatchState& state, const RenderBatch& rb);
    void Relayout(RenderStats& stats);
    void UploadBatches(const RenderFrame& frame, RenderStats& stats);
    void UploadMaterials(const RenderFrame& frame, RenderStats& stats);

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint instances_ = 0;
    GLuint batchBuffer_ = 0, batchTexture_ = 0;
    GLuint materialBuffer_ = 0, materialTexture_ = 0;
    GLint uProjection_ = -1, uDepth_ = -1, uMaterialCount_ = -1, uAntialias_ = -1, uLight_ = -1;
    GLint uFill_ = -1;

    std::vector<BatchState> batches_;  // GPU layout order
    std::unordered_map<ComponentId, size_t> index_;
    std::vector<glm::vec4> batchRows_;
    std::vector<glm::vec4> materialRows_;
    uint64_t materialsVersion_ = 0;
    int materialCount_ = 0;
    int total_ = 0;  // instances in the GPU buffer
    size_t capacity_ = 0;
};

}  // namespace engine
