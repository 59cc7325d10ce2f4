#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/render/gl/gl_sphere_programs.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/sphere_group_visibility.h"
#include "engine/render/sphere_visibility.h"

namespace engine {

// Draws every marble of every sphere batch in one draw call: a camera-facing triangle per
// sphere around its silhouette, ray-traced in the fragment shader with its exact normal and
// depth. Sphere data lives on the GPU in buffer textures, a contiguous range per batch, and
// the vertex shader fetches it by vertex index (three vertices per sphere). Software
// rasterisers pay per instance and per triangle, so this draws about a fifth faster than one
// instanced quad per sphere there (the benchmark compares both) and costs nothing on
// hardware. Per-batch matrices go up each frame (64 bytes per part); a look change rewrites
// 4 bytes per changed marble.
//
// Culling: a worker thread finds from which directions each marble of a part can be seen
// past the part's own marbles (until it is done, the part is drawn whole). The buffers then
// hold only the marbles that can be seen from the eye, nearest part first and each part front
// to back, rebuilt when the eye has turned far enough around a part; from close by a part is
// drawn whole. Parts that keep their places relative to each other are also found as one
// group, so a part's marbles that only its neighbours cover drop out too. Software
// rasterisers pay for every triangle sent, seen or not, so what is not sent is the saving
// that counts there.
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
    // Off: every marble not enclosed is drawn, in part order (the benchmark's baseline).
    void SetCulling(bool on);
    bool culling() const { return culling_; }
    // True while a worker is still finding what some part shows.
    bool VisibilityPending() const;
    void Draw(const RenderFrame& frame, bool antialiasEdges, RenderStats& stats);

private:

    // What a worker finds for one part; dropped unread when the part changes again first.
    struct VisibilityJob {
        std::vector<glm::vec4> spheres;
        std::vector<sphere_visibility::DirectionSet> seen;
        std::atomic<bool> done{false};
    };

    struct BatchState {
        ComponentId id;
        uint64_t serial = 0;  // of the batch this is: another world's batch can have the id
        uint64_t version = 0;
        uint64_t shape = 0;               // changes whenever `spheres` is made again
        std::vector<glm::vec4> geometry;  // what the enclosure test last saw
        std::vector<uint8_t> hidden;      // caller's flag or enclosed
        std::vector<int32_t> slot;        // instance -> index in `spheres`, -1 when not drawn
        std::vector<glm::vec4> spheres;   // the drawn instances, in instance order: centre, radius
        std::vector<uint16_t> materials;  // their looks
        int first = 0;                    // offset of this batch's spheres in the GPU buffers
        int enclosed = 0;
        bool seen = false;
        // Culling: per drawable sphere the directions it is seen from (empty until known),
        // the spheres sent (indices into `spheres`, in draw order) and where each one went.
        std::shared_ptr<VisibilityJob> job;
        std::vector<sphere_visibility::DirectionSet> seenFrom;
        glm::vec4 bound{0.0f};
        std::vector<int32_t> order;
        std::vector<int32_t> sent;        // index into `spheres` -> position in `order`, -1 when culled
        std::vector<uint32_t> sentIds;    // packed ids of `order`, as in the GPU buffer
        glm::vec3 orderEye{0.0f};         // the eye (local) `order` was made for
        bool orderWhole = true;           // `order` holds every drawable sphere
        float distance = 0;               // eye to bound centre this frame (world units)
        float largestRadius = 0;          // of the drawn spheres (local units)
    };

    // Brings the cached state up to the batch; returns true when the layout must be rebuilt.
    bool Sync(BatchState& state, const RenderBatch& rb, RenderStats& stats);
    void Rebuild(BatchState& state, const RenderBatch& rb);
    void Relayout(RenderStats& stats);
    void StartVisibility(BatchState& state);
    // Brings `order` up to this frame's eye; returns true when it changed.
    bool Reorder(BatchState& state, const RenderBatch& rb, const RenderFrame& frame, bool setsChanged);
    // Brings the group of parts up to this frame; true when some part's sets changed.
    bool UpdateGroup(const RenderFrame& frame);
    void UploadBatches(const RenderFrame& frame, RenderStats& stats);
    void UploadMaterials(const RenderFrame& frame, RenderStats& stats);

    // Which numbers some sphere of this frame can show: a numbered look exists and some part
    // is near enough for its marbles to pass the size a number needs.
    GlSpherePrograms::Numbers NumbersToDraw(const RenderFrame& frame) const;

    Feed feed_ = Feed::Pulled;
    bool culling_ = true;
    GlSpherePrograms programs_;
    GLuint vao_ = 0;          // pulled: no attributes at all
    GLuint instanceVao_ = 0;  // instanced: the sphere buffers as per-instance attributes
    GLuint sphereBuffer_ = 0, sphereTexture_ = 0;
    GLuint idBuffer_ = 0, idTexture_ = 0;
    GLuint batchBuffer_ = 0, batchTexture_ = 0;
    GLuint materialBuffer_ = 0, materialTexture_ = 0;

    std::vector<BatchState> batches_;  // GPU layout order
    SphereGroupVisibility group_;
    uint64_t shapes_ = 0;
    std::unordered_map<ComponentId, size_t> index_;
    std::vector<glm::vec4> batchRows_;
    std::vector<glm::uvec4> materialRows_;
    int materialCount_ = -1;
    int total_ = 0;  // spheres in the GPU buffers
    size_t capacity_ = 0;
    std::vector<uint32_t> idScratch_;
};

}  // namespace engine
