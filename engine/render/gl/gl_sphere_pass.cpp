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

uint32_t PackIds(uint16_t material, size_t batch) { return uint32_t(material) | (uint32_t(batch) << 16); }

void MakeBufferTexture(GLuint* buffer, GLuint* texture, GLenum format) {
    glGenBuffers(1, buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, *buffer);
    glm::vec4 zero[4] = {};
    glBufferData(GL_TEXTURE_BUFFER, sizeof(zero), zero, GL_DYNAMIC_DRAW);
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_BUFFER, *texture);
    glTexBuffer(GL_TEXTURE_BUFFER, format, *buffer);
}

}  // namespace

GlSpherePass::~GlSpherePass() {
    if (pulled_.id) glDeleteProgram(pulled_.id);
    if (instanced_.id) glDeleteProgram(instanced_.id);
    if (instanceVao_) glDeleteVertexArrays(1, &instanceVao_);
    GLuint buffers[] = {sphereBuffer_, idBuffer_, batchBuffer_, materialBuffer_};
    glDeleteBuffers(4, buffers);
    GLuint textures[] = {sphereTexture_, idTexture_, batchTexture_, materialTexture_};
    glDeleteTextures(4, textures);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlSpherePass::BuildVariant(Program& p, bool pulled, std::string* error) {
    std::string vs = std::string("#version 330 core\n") + (pulled ? "#define PULLED\n" : "") + gl_shaders::kSphereVertexBody;
    p.id = BuildProgram(pulled ? "sphere (pulled)" : "sphere (instanced)", vs.c_str(), gl_shaders::kSphereFragment, error);
    if (!p.id) return false;
    p.uProjection = glGetUniformLocation(p.id, "uProjection");
    p.uDepth = glGetUniformLocation(p.id, "uDepth");
    p.uMaterialCount = glGetUniformLocation(p.id, "uMaterialCount");
    p.uAntialias = glGetUniformLocation(p.id, "uAntialias");
    p.uLight = glGetUniformLocation(p.id, "uLight");
    p.uFill = glGetUniformLocation(p.id, "uFill");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uBatches"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uMaterials"), 1);
    glUniform1i(glGetUniformLocation(p.id, "uSpheres"), 2);
    glUniform1i(glGetUniformLocation(p.id, "uIds"), 3);
    glUseProgram(0);
    return true;
}

bool GlSpherePass::Init(std::string* error) {
    if (!BuildVariant(pulled_, true, error) || !BuildVariant(instanced_, false, error)) return false;

    // No vertex attributes: the shader fetches everything by vertex index.
    glGenVertexArrays(1, &vao_);

    MakeBufferTexture(&sphereBuffer_, &sphereTexture_, GL_RGBA32F);
    MakeBufferTexture(&idBuffer_, &idTexture_, GL_R32UI);
    MakeBufferTexture(&batchBuffer_, &batchTexture_, GL_RGBA32F);
    MakeBufferTexture(&materialBuffer_, &materialTexture_, GL_RGBA32F);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);

    glGenVertexArrays(1, &instanceVao_);
    glBindVertexArray(instanceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, idBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribIPointer(1, 1, GL_UNSIGNED_INT, sizeof(uint32_t), nullptr);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    capacity_ = 1;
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
    state.spheres.clear();
    state.materials.clear();
    state.enclosed = 0;
    for (size_t i = 0; i < n; ++i) {
        state.geometry[i] = glm::vec4(inst[i].position, inst[i].radius);
        uint8_t flags = (inst[i].hidden ? kCallerHidden : 0) | (enclosed[i] ? kEnclosed : 0);
        state.hidden[i] = flags;
        if (flags & kEnclosed) ++state.enclosed;
        if (flags) continue;
        state.slot[i] = int32_t(state.spheres.size());
        state.spheres.push_back(state.geometry[i]);
        state.materials.push_back(inst[i].material);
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
        if (state.materials[size_t(s)] == m) continue;
        state.materials[size_t(s)] = m;
        lo = std::min(lo, int(s));
        hi = std::max(hi, int(s));
    }
    if (hi >= lo) {
        size_t batchIndex = index_.at(state.id);
        idScratch_.clear();
        for (int s = lo; s <= hi; ++s) idScratch_.push_back(PackIds(state.materials[size_t(s)], batchIndex));
        glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
        GLsizeiptr bytes = GLsizeiptr(idScratch_.size() * sizeof(uint32_t));
        glBufferSubData(GL_TEXTURE_BUFFER, GLintptr(state.first + lo) * GLintptr(sizeof(uint32_t)), bytes,
                        idScratch_.data());
        stats.bytesUploaded += bytes;
    }
    return false;
}

void GlSpherePass::Relayout(RenderStats& stats) {
    std::erase_if(batches_, [](const BatchState& b) { return !b.seen; });
    index_.clear();
    size_t total = 0;
    for (const auto& b : batches_) total += b.spheres.size();
    std::vector<glm::vec4> spheres;
    spheres.reserve(total);
    idScratch_.clear();
    idScratch_.reserve(total);
    for (size_t i = 0; i < batches_.size(); ++i) {
        BatchState& b = batches_[i];
        index_[b.id] = i;
        b.first = int(spheres.size());
        spheres.insert(spheres.end(), b.spheres.begin(), b.spheres.end());
        for (uint16_t m : b.materials) idScratch_.push_back(PackIds(m, i));
    }
    total_ = int(total);
    if (total > capacity_ || total * 2 < capacity_) {
        // Some head-room, so pooled objects coming and going do not reallocate every time.
        capacity_ = std::max<size_t>(total + total / 4, 1);
        glBindBuffer(GL_TEXTURE_BUFFER, sphereBuffer_);
        glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_ * sizeof(glm::vec4)), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
        glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_ * sizeof(uint32_t)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (total > 0) {
        glBindBuffer(GL_TEXTURE_BUFFER, sphereBuffer_);
        glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(total * sizeof(glm::vec4)), spheres.data());
        glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
        glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(total * sizeof(uint32_t)), idScratch_.data());
        stats.bytesUploaded += int64_t(total * (sizeof(glm::vec4) + sizeof(uint32_t)));
    }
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
            stats.spheresDrawn += int(b.spheres.size());
            stats.spheresEnclosed += b.enclosed;
        }
    }
    glBindBuffer(GL_TEXTURE_BUFFER, batchBuffer_);
    GLsizeiptr bytes = GLsizeiptr(batchRows_.size() * sizeof(glm::vec4));
    glBufferData(GL_TEXTURE_BUFFER, bytes, batchRows_.data(), GL_STREAM_DRAW);
    stats.bytesUploaded += bytes;
}

void GlSpherePass::UploadMaterials(const RenderFrame& frame, RenderStats& stats) {
    if (!frame.materials) return;
    const auto& list = *frame.materials;
    // Compared by content, not only by version: a table of another world can carry the same
    // version number, and the table is small.
    std::vector<glm::vec4> rows(std::max<size_t>(list.size(), 1) * 2, glm::vec4(0.0f));
    for (size_t i = 0; i < list.size(); ++i) {
        rows[i * 2] = list[i].color;
        rows[i * 2 + 1] = glm::vec4(std::clamp(list[i].gloss, 0.0f, 1.0f), 0.0f, 0.0f, 0.0f);
    }
    if (int(list.size()) == materialCount_ && rows == materialRows_) return;
    materialRows_ = std::move(rows);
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

    const Program& p = feed_ == Feed::Pulled ? pulled_ : instanced_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, &frame.projection[0][0]);
    glUniform2f(p.uDepth, frame.projection[2][2], frame.projection[3][2]);
    glUniform1i(p.uMaterialCount, materialCount_);
    glUniform1i(p.uAntialias, antialiasEdges ? 1 : 0);
    // Lights sit with the viewer, so turning the model never leaves it in the dark.
    glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.75f, 0.55f));
    glm::vec3 fill = glm::normalize(glm::vec3(0.7f, -0.2f, 0.4f));
    glUniform3fv(p.uLight, 1, &light[0]);
    glUniform3fv(p.uFill, 1, &fill[0]);
    const GLuint textures[] = {batchTexture_, materialTexture_, sphereTexture_, idTexture_};
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_BUFFER, textures[unit]);
    }
    if (antialiasEdges) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (feed_ == Feed::Pulled) {
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(total_) * 3);
    } else {
        glBindVertexArray(instanceVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, total_);
    }
    if (antialiasEdges) glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    ++stats.drawCalls;
    ++stats.sphereDrawCalls;
}

}  // namespace engine
