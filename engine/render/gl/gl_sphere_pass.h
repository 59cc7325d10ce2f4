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

// Draws every marble of every sphere batch in one draw call: a camera-facing triangle per
// sphere around its silhouette, ray-traced in the fragment shader with its exact normal and
// depth. Sphere data lives on the GPU in buffer textures, a contiguous range per batch, and
// the vertex shader fetches it by vertex index (three vertices per sphere). Software
// rasterisers pay per instance and per triangle, so this draws about a fifth faster than one
// instanced quad per sphere there (the benchmark compares both) and costs nothing on
// hardware. Per-batch matrices go up each frame (64 bytes per part); a look change rewrites
// 4 bytes per changed marble.
class GlSpherePass {
public:
    // How spheres reach the vertex shader. Both read the same buffers and draw in one call.
    enum class Feed {
        Pulled,     // one triangle per sphere; the shader fetches its sphere by vertex index
        Instanced,  // one quad instance per sphere with per-instance attributes
    };

    GlSpherePass() = default;
    ~GlSpherePass();
    GlSpherePass(const GlSpherePass&) = delete;
    GlSpherePass& operator=(const GlSpherePass&) = delete;

    bool Init(std::string* error);
    void SetFeed(Feed feed) { feed_ = feed; }
    Feed feed() const { return feed_; }
    void Draw(const RenderFrame& frame, bool antialiasEdges, RenderStats& stats);

private:

    struct BatchState {
        ComponentId id;
        uint64_t version = 0;
        std::vector<glm::vec4> geometry;  // what the enclosure test last saw
        std::vector<uint8_t> hidden;      // caller's flag or enclosed
        std::vector<int32_t> slot;        // instance -> index in `spheres`, -1 when not drawn
        std::vector<glm::vec4> spheres;   // the drawn instances, in instance order: centre, radius
        std::vector<uint16_t> materials;  // their looks
        int first = 0;                    // offset of this batch's spheres in the GPU buffers
        int enclosed = 0;
        bool seen = false;
    };

    // Brings the cached state up to the batch; returns true when the layout must be rebuilt.
    bool Sync(BatchState& state, const RenderBatch& rb, RenderStats& stats);
    void Rebuild(BatchState& state, const RenderBatch& rb);
    void Relayout(RenderStats& stats);
    void UploadBatches(const RenderFrame& frame, RenderStats& stats);
    void UploadMaterials(const RenderFrame& frame, RenderStats& stats);

    struct Program {
        GLuint id = 0;
        GLint uProjection = -1, uDepth = -1, uMaterialCount = -1, uAntialias = -1, uLight = -1, uFill = -1;
    };
    bool BuildVariant(Program& p, bool pulled, std::string* error);

    Feed feed_ = Feed::Pulled;
    Program pulled_, instanced_;
    GLuint vao_ = 0;          // pulled: no attributes at all
    GLuint instanceVao_ = 0;  // instanced: the sphere buffers as per-instance attributes
    GLuint sphereBuffer_ = 0, sphereTexture_ = 0;
    GLuint idBuffer_ = 0, idTexture_ = 0;
    GLuint batchBuffer_ = 0, batchTexture_ = 0;
    GLuint materialBuffer_ = 0, materialTexture_ = 0;

    std::vector<BatchState> batches_;  // GPU layout order
    std::unordered_map<ComponentId, size_t> index_;
    std::vector<glm::vec4> batchRows_;
    std::vector<glm::vec4> materialRows_;
    int materialCount_ = -1;
    int total_ = 0;  // spheres in the GPU buffers
    size_t capacity_ = 0;
    std::vector<uint32_t> idScratch_;
};

}  // namespace engine
