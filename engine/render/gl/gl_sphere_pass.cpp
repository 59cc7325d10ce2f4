#include "engine/render/gl/gl_sphere_pass.h"

#include <algorithm>
#include <climits>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_sphere_shaders.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_occlusion.h"

namespace engine {

namespace {
constexpr uint8_t kCallerHidden = 1;
constexpr uint8_t kEnclosed = 2;
}  // namespace

GlSpherePass::~GlSpherePass() {
    if (program_) glDeleteProgram(program_);
    GLuint buffers[] = {instances_, batchBuffer_, materialBuffer_};
    glDeleteBuffers(3, buffers);
    GLuint textures[] = {batchTexture_, materialTexture_};
    glDeleteTextures(2, textures);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlSpherePass::Init(std::string* error) {
    program_ = BuildProgram("sphere", gl_shaders::kSphereVertex, gl_shaders::kSphereFragment, error);
    if (!program_) return false;
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    uDepth_ = glGetUniformLocation(program_, "uDepth");
    uMaterialCount_ = glGetUniformLocation(program_, "uMaterialCount");
    uAntialias_ = glGetUniformLocation(program_, "uAntialias");
    uLight_ = glGetUniformLocation(program_, "uLight");
    uFill_ = glGetUniformLocation(program_, "uFill");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uBatches"), 0);
    glUniform1i(glGetUniformLocation(program_, "uMaterials"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(GpuSphere), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GpuSphere), nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribIPointer(1, 2, GL_UNSIGNED_SHORT, sizeof(GpuSphere),
                           reinterpret_cast<const void*>(offsetof(GpuSphere, material)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    capacity_ = 1;

    for (auto [buffer, texture] : {std::pair{&batchBuffer_, &batchTexture_}, std::pair{&materialBuffer_, &materialTexture_}}) {
        glGenBuffers(1, buffer);
        glBindBuffer(GL_TEXTURE_BUFFER, *buffer);
        glm::vec4 zero[4] = {};
        glBufferData(GL_TEXTURE_BUFFER, sizeof(zero), zero, GL_STREAM_DRAW);
        glGenTextures(1, texture);
        glBindTexture(GL_TEXTURE_BUFFER, *texture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, *buffer);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "sphere pass: GL error during set-up";
        return false;
    }
    return true;
}

void GlSpherePass::Rebuild(BatchState& state, const RenderBatch& rb) {
    const auto& inst = rb.batch->instances();
    size_t n = inst.size();
    std::vector<uint8_t> enclosed = FindEnclosedSpheres(inst);
    state.geometry.resize(n);
    state.hidden.resize(n);
    state.slot.assign(n, -1);
    state.packed.clear();
    state.enclosed = 0;
    for (size_t i = 0; i < n; ++i) {
        state.geometry[i] = glm::vec4(inst[i].position, inst[i].radius);
        uint8_t flags = (inst[i].hidden ? kCallerHidden : 0) | (enclosed[i] ? kEnclosed : 0);
        state.hidden[i] = flags;
        if (flags & kEnclosed) ++state.enclosed;
        if (flags) continue;
        state.slot[i] = int32_t(state.packed.size());
        state.packed.push_back({state.geometry[i], inst[i].material, 0});
    }
}

bool GlSpherePass::Sync(BatchState& state, const RenderBatch& rb, RenderStats& stats) {
    SphereBatch& batch = *rb.batch;
    if (batch.version() == state.version) return false;
    const auto& inst = batch.instances();
    int count = int(inst.size());
    int first = batch.firstChanged();
    int last = batch.lastChanged();
    if (first > last || first < 0 || last >= count) {
        first = 0;
        last = count - 1;
    }
    bool geometry = size_t(count) != state.geometry.size();
    for (int i = first; i <= last && !geometry; ++i) {
        const SphereInstance& s = inst[size_t(i)];
        geometry = glm::vec4(s.position, s.radius) != state.geometry[size_t(i)] ||
                   bool(s.hidden) != bool(state.hidden[size_t(i)] & kCallerHidden);
    }
    state.version = batch.version();
    batch.ClearChanges();
    if (geometry) {
        Rebuild(state, rb);
        return true;
    }
    // Only looks changed: rewrite the affected span of this batch's range.
    int lo = INT_MAX, hi = -1;
    for (int i = first; i <= last; ++i) {
        int32_t s = state.slot[size_t(i)];
        if (s < 0) continue;
        uint16_t m = inst[size_t(i)].material;
        if (state.packed[size_t(s)].material == m) continue;
        state.packed[size_t(s)].material = m;
        lo = std::min(lo, int(s));
        hi = std::max(hi, int(s));
    }
    if (hi >= lo) {
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        GLsizeiptr bytes = GLsizeiptr(hi - lo + 1) * GLsizeiptr(sizeof(GpuSphere));
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(state.first + lo) * GLintptr(sizeof(GpuSphere)), bytes,
                        &state.packed[size_t(lo)]);
        stats.bytesUploaded += bytes;
    }
    return false;
}

void GlSpherePass::Relayout(RenderStats& stats) {
    std::erase_if(batches_, [](const BatchState& b) { return !b.seen; });
    index_.clear();
    std::vector<GpuSphere> all;
    size_t total = 0;
    for (const auto& b : batches_) total += b.packed.size();
    all.reserve(total);
    for (size_t i = 0; i < batches_.size(); ++i) {
        BatchState& b = batches_[i];
        index_[b.id] = i;
        b.first = int(all.size());
        for (auto& s : b.packed) s.batch = uint16_t(i);
        all.insert(all.end(), b.packed.begin(), b.packed.end());
    }
    total_ = int(all.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    size_t bytes = std::max<size_t>(all.size(), 1) * sizeof(GpuSphere);
    if (all.size() > capacity_ || all.size() * 2 < capacity_) {
        // Some head-room, so pooled objects coming and going do not reallocate every time.
        capacity_ = std::max<size_t>(all.size() + all.size() / 4, 1);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(GpuSphere)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!all.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), all.data());
    stats.bytesUploaded += int64_t(bytes);
}

void GlSpherePass::UploadBatches(const RenderFrame& frame, RenderStats& stats) {
    batchRows_.assign(std::max<size_t>(batches_.size(), 1) * 4, glm::vec4(0.0f));
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (it == index_.end()) continue;
        glm::mat4 mv = frame.view * rb.localToWorld;
        glm::vec4* rows = &batchRows_[it->second * 4];
        for (int r = 0; r < 3; ++r) rows[r] = glm::vec4(mv[0][r], mv[1][r], mv[2][r], mv[3][r]);
        const glm::mat4& m = rb.localToWorld;
        float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                glm::length(glm::vec3(m[2]))});
        rows[3] = glm::vec4(scale, rb.visible ? 1.0f : 0.0f, 0.0f, 0.0f);
        if (rb.visible) {
            ++stats.batches;
            const BatchState& b = batches_[it->second];
            stats.spheresDrawn += int(b.packed.size());
            stats.spheresEnclosed += b.enclosed;
        }
    }
    glBindBuffer(GL_TEXTURE_BUFFER, batchBuffer_);
    GLsizeiptr bytes = GLsizeiptr(batchRows_.size() * sizeof(glm::vec4));
    glBufferData(GL_TEXTURE_BUFFER, bytes, batchRows_.data(), GL_STREAM_DRAW);
    stats.bytesUploaded += bytes;
}

void GlSpherePass::UploadMaterials(const RenderFrame& frame, RenderStats& stats) {
    if (!frame.materials || frame.materialsVersion == materialsVersion_) return;
    materialsVersion_ = frame.materialsVersion;
    const auto& list = *frame.materials;
    materialRows_.assign(std::max<size_t>(list.size(), 1) * 2, glm::vec4(0.0f));
    for (size_t i = 0; i < list.size(); ++i) {
        materialRows_[i * 2] = list[i].color;
        materialRows_[i * 2 + 1] = glm::vec4(std::clamp(list[i].gloss, 0.0f, 1.0f), 0.0f, 0.0f, 0.0f);
    }
    materialCount_ = int(list.size());
    glBindBuffer(GL_TEXTURE_BUFFER, materialBuffer_);
    GLsizeiptr bytes = GLsizeiptr(materialRows_.size() * sizeof(glm::vec4));
    glBufferData(GL_TEXTURE_BUFFER, bytes, materialRows_.data(), GL_STATIC_DRAW);
    stats.bytesUploaded += bytes;
}

void GlSpherePass::Draw(const RenderFrame& frame, bool antialiasEdges, RenderStats& stats) {
    for (auto& b : batches_) b.seen = false;
    bool relayout = false;
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (it == index_.end()) {
            BatchState state;
            state.id = rb.id;
            state.version = rb.batch->version();
            rb.batch->ClearChanges();
            Rebuild(state, rb);
            state.seen = true;
            index_[rb.id] = batches_.size();
            batches_.push_back(std::move(state));
            relayout = true;
            continue;
        }
        BatchState& state = batches_[it->second];
        state.seen = true;
        relayout |= Sync(state, rb, stats);
    }
    for (const auto& b : batches_) relayout |= !b.seen;
    if (relayout) Relayout(stats);
    UploadMaterials(frame, stats);
    UploadBatches(frame, stats);
    if (total_ == 0 || stats.spheresDrawn == 0) return;

    glUseProgram(program_);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, &frame.projection[0][0]);
    glUniform2f(uDepth_, frame.projection[2][2], frame.projection[3][2]);
    glUniform1i(uMaterialCount_, materialCount_);
    glUniform1i(uAntialias_, antialiasEdges ? 1 : 0);
    glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.75f, 0.55f));
    glm::vec3 fill = glm::normalize(glm::vec3(0.7f, -0.2f, 0.4f));
    glUniform3fv(uLight_, 1, &light[0]);
    glUniform3fv(uFill_, 1, &fill[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, batchTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, materialTexture_);
    glBindVertexArray(vao_);
    if (antialiasEdges) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, total_);
    if (antialiasEdges) glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    ++stats.drawCalls;
    ++stats.sphereDrawCalls;
}

}  // namespace engine
