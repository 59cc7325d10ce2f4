/*
 * Keeps a cached copy of each part's marbles and turns it into a single draw call per frame. Draw
 * first matches the frame's batches to batches_ through index_ and lets Sync or Rebuild refresh
 * the copies; the group visibility and Reorder then settle which marbles go up and in what order.
 * When that list changed, Relayout writes the sphere and id buffers anew and renumbers the
 * batches, so the batch rows must be uploaded after it to match the packed ids. Workers touch only
 * their own job, and GL calls stay on the thread that calls Draw.
 */
#include "engine/render/gl/gl_sphere_pass.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/render/digit_cells.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_occlusion.h"

namespace engine {

namespace {

constexpr uint8_t kCallerHidden = 1;
constexpr uint8_t kEnclosed = 2;
// Parts this small are drawn whole: finding what they show costs more than it saves.
constexpr size_t kMinCulled = 64;
// How far the eye may turn around a part (degrees, seen from its centre) or move nearer or
// further (share of its distance) before the part's list of marbles is made again.
constexpr float kTurnDegrees = 3.0f;
constexpr float kMoveShare = 0.05f;
constexpr int kDepthBuckets = 32;
// Rows of the materials buffer per look: colour, (gloss, label, glow), the digits' cells.
constexpr size_t kMaterialRows = 4;

// The look takes the low 16 bits and the batch's place in batches_ the high 16: look 5 in batch 2
// gives 0x00020005. An id therefore goes stale as soon as batches_ is reordered, which is why
// Relayout packs them all again.
uint32_t PackIds(uint16_t material, size_t batch) { return uint32_t(material) | (uint32_t(batch) << 16); }

void MakeBufferTexture(GLuint* buffer, GLuint* texture, GLenum format) {
    glGenBuffers(1, buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, *buffer);
    glm::vec4 zero[4] = {};
    glBufferData(GL_TEXTURE_BUFFER, sizeof(zero), zero, GL_DYNAMIC_DRAW);
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_BUFFER, *texture);
    // The texture refers to the buffer object, not to one piece of storage, so later glBufferData
    // calls can resize the buffer without attaching it again.
    glTexBuffer(GL_TEXTURE_BUFFER, format, *buffer);
}

}  // namespace

GlSpherePass::~GlSpherePass() {
    if (instanceVao_) glDeleteVertexArrays(1, &instanceVao_);
    // GL ignores the name 0 when deleting buffers and textures, so a pass whose Init never ran or
    // stopped early can be destroyed too. The context that made the objects must be current.
    GLuint buffers[] = {sphereBuffer_, idBuffer_, batchBuffer_, materialBuffer_};
    glDeleteBuffers(4, buffers);
    GLuint textures[] = {sphereTexture_, idTexture_, batchTexture_, materialTexture_};
    glDeleteTextures(4, textures);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlSpherePass::Init(std::string* error) {
    if (!programs_.Build(error)) return false;

    // No vertex attributes: the shader fetches everything by vertex index.
    glGenVertexArrays(1, &vao_);

    MakeBufferTexture(&sphereBuffer_, &sphereTexture_, GL_RGBA32F);
    MakeBufferTexture(&idBuffer_, &idTexture_, GL_R32UI);
    MakeBufferTexture(&batchBuffer_, &batchTexture_, GL_RGBA32F);
    MakeBufferTexture(&materialBuffer_, &materialTexture_, GL_RGBA32UI);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);

    glGenVertexArrays(1, &instanceVao_);
    glBindVertexArray(instanceVao_);
    // The same two buffers back the buffer textures and these attributes, so either feed draws
    // from one upload. A divisor of 1 steps to the next sphere per instance instead of per corner.
    glBindBuffer(GL_ARRAY_BUFFER, sphereBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, idBuffer_);
    glEnableVertexAttribArray(1);
    // The integer variant keeps the packed bits as they are; glVertexAttribPointer would turn the
    // id into a float.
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

// Makes the part's cache again from its instances and drops every result tied to the old marbles.
// Indices come in three spaces: instance, drawable sphere (`slot` leads there) and position in the
// sent list (`sent` leads there). With four instances of which the second is hidden, `slot`
// becomes 0, -1, 1, 2. It touches no GPU buffer, so the caller has to see to a Relayout.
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
        // The two reasons for hiding keep separate bits because Sync compares only the caller's
        // flag; a marble dropped for being enclosed must not look like a change there.
        uint8_t flags = (inst[i].hidden ? kCallerHidden : 0) | (enclosed[i] ? kEnclosed : 0);
        state.hidden[i] = flags;
        if (flags & kEnclosed) ++state.enclosed;
        if (flags) continue;
        state.slot[i] = int32_t(state.spheres.size());
        state.spheres.push_back(state.geometry[i]);
        state.materials.push_back(inst[i].material);
    }
    // A number not used before in this pass, so the group visibility can tell that the marbles
    // behind this part are new.
    state.shape = ++shapes_;
    // Drawn whole, in instance order, until the worker says what can be seen.
    size_t drawable = state.spheres.size();
    state.order.resize(drawable);
    state.sent.resize(drawable);
    for (size_t k = 0; k < drawable; ++k) state.order[k] = state.sent[k] = int32_t(k);
    state.orderWhole = true;
    state.seenFrom.clear();
    // Only this side's share of the job goes. A worker still running holds its own and finishes
    // into an object that nobody reads.
    state.job.reset();
    state.bound = sphere_visibility::BoundingSphere(state.spheres);
    state.largestRadius = 0;
    for (const glm::vec4& sphere : state.spheres) state.largestRadius = std::max(state.largestRadius, sphere.w);
    if (culling_) StartVisibility(state);
}

// Starts at most one worker per set of marbles: nothing happens when the part is small, its
// directions are known, or a job is already under way or waiting to be collected.
void GlSpherePass::StartVisibility(BatchState& state) {
    if (state.spheres.size() < kMinCulled || !state.seenFrom.empty() || state.job) return;
    auto job = std::make_shared<VisibilityJob>();
    // The worker gets its own copy, so the part can be rebuilt or removed while it runs.
    job->spheres = state.spheres;
    state.job = job;
    std::thread([job] {
        job->seen = sphere_visibility::FindSeenDirections(job->spheres);
        // Pairs with the acquire loads in Reorder and VisibilityPending: whoever sees `done` as
        // true also sees the finished `seen`.
        job->done.store(true, std::memory_order_release);
    }).detach();
}

void GlSpherePass::SetCulling(bool on) {
    if (culling_ == on) return;
    culling_ = on;
    for (BatchState& b : batches_) {
        // Parts rebuilt while culling was off have no worker yet. Directions found earlier are
        // kept through the switch and used again.
        if (on) StartVisibility(b);
    }
}

bool GlSpherePass::VisibilityPending() const {
    // A job that is done but not yet collected does not count as pending; Reorder picks it up when
    // the part is next drawn visible.
    for (const BatchState& b : batches_) {
        if (b.job && !b.job->done.load(std::memory_order_acquire)) return true;
    }
    return group_.Pending();
}

bool GlSpherePass::UpdateGroup(const RenderFrame& frame) {
    std::vector<SphereGroupVisibility::Part> parts;
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (!rb.visible || it == index_.end()) continue;
        const BatchState& b = batches_[it->second];
        // Small parts are left out of the group altogether, so their marbles do not count as cover
        // for their neighbours either.
        if (b.spheres.size() < kMinCulled) continue;
        parts.push_back({b.id, b.shape, rb.localToWorld, &b.spheres});
    }
    return group_.Update(parts, culling_);
}

// Decides whether the current list still serves this eye and otherwise makes a new one. A new list
// reaches the GPU only through the Relayout that a true result asks for.
bool GlSpherePass::Reorder(BatchState& state, const RenderBatch& rb, const RenderFrame& frame, bool setsChanged) {
    bool fresh = setsChanged;
    if (state.job && state.job->done.load(std::memory_order_acquire)) {
        if (state.job->seen.size() == state.spheres.size()) state.seenFrom = std::move(state.job->seen);
        state.job.reset();
        fresh = true;
    }
    // The part's marbles are stored in local space, so the eye is brought there instead of moving
    // every marble to the world.
    glm::vec3 eye = glm::vec3(glm::inverse(rb.localToWorld) * glm::vec4(frame.cameraPosition, 1.0f));
    glm::vec3 centre(state.bound);
    // The group's sets when the part is in a finished group, else its own; each in its space.
    const SphereGroupVisibility::Member* group = group_.Find(state.id);
    // Sets are looked up by sphere index, so a group result made for another number of marbles
    // cannot be used.
    if (group && group->seen.size() != state.spheres.size()) group = nullptr;
    const auto& sets = group ? group->seen : state.seenFrom;
    const glm::vec3 setsEye = group ? glm::vec3(group->groupFromLocal * glm::vec4(eye, 1.0f)) : eye;
    // Everything is drawn when culling is off, nothing is known yet, there is no camera, or the
    // eye is where the direction sets do not hold.
    bool whole = !culling_ || sets.empty() || !frame.hasCamera ||
                 !sphere_visibility::CullingHolds(setsEye, group ? group_.bound() : state.bound);
    if (!fresh && whole && state.orderWhole) return false;
    if (!fresh && !whole && !state.orderWhole) {
        // Measured from the eye the list was made for, not from last frame's, so slow movement
        // adds up until it crosses a limit. From a distance of 100, moving to 104 straight away
        // from the centre keeps the list and moving to 106 renews it. Going between whole and
        // culled skips this test and always makes a new list.
        glm::vec3 was = state.orderEye - centre, now = eye - centre;
        float wasLength = glm::length(was), nowLength = glm::length(now);
        float turn = glm::degrees(std::acos(std::clamp(glm::dot(was, now) / (wasLength * nowLength), -1.0f, 1.0f)));
        if (turn < kTurnDegrees && std::abs(nowLength - wasLength) < kMoveShare * wasLength) return false;
    }
    // The marbles the eye can see, nearest first: a counting sort on distance in a few buckets
    // is enough for the depth test to throw most hidden fragments away early.
    const size_t n = state.spheres.size();
    std::vector<int32_t> visible;
    std::vector<float> distance;
    visible.reserve(n);
    distance.reserve(n);
    float lo = INFINITY, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 towards = eye - glm::vec3(state.spheres[i]);
        float d = glm::length(towards);
        if (!whole) {
            glm::vec3 seenFrom = group ? glm::normalize(setsEye - group->centres[i]) : towards / d;
            if (!sphere_visibility::SeenFrom(sets[i], seenFrom)) continue;
        }
        visible.push_back(int32_t(i));
        distance.push_back(d);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // With all distances equal, or nothing visible, the scale is 0 and no division by zero
    // happens. For distances from 10 to 14 it is 8, so 11 falls in bucket 8, and 14 would give 32
    // and is held to the last bucket, 31.
    float scale = hi > lo ? float(kDepthBuckets) / (hi - lo) : 0.0f;
    int counts[kDepthBuckets + 1] = {};
    auto bucket = [&](float d) { return std::min(kDepthBuckets - 1, int((d - lo) * scale)); };
    // Counted one place up, so that after the running sum counts[b] is where bucket b starts:
    // sizes 2, 0, 3 give starts 0, 2, 2. Each start then serves as the write position of its
    // bucket.
    for (float d : distance) ++counts[bucket(d) + 1];
    for (int b = 0; b < kDepthBuckets; ++b) counts[b + 1] += counts[b];
    state.order.assign(visible.size(), 0);
    for (size_t k = 0; k < visible.size(); ++k) state.order[size_t(counts[bucket(distance[k])]++)] = visible[k];
    // The inverse of `order`, which lets Sync find where a marble's id went; -1 marks the culled
    // ones.
    state.sent.assign(n, -1);
    for (size_t k = 0; k < state.order.size(); ++k) state.sent[size_t(state.order[k])] = int32_t(k);
    state.orderEye = eye;
    state.orderWhole = whole;
    return true;
}

bool GlSpherePass::Sync(BatchState& state, const RenderBatch& rb, RenderStats& stats) {
    SphereBatch& batch = *rb.batch;
    if (batch.version() == state.version) return false;
    if (batch.serial() != state.serial) {  // another world's batch: its changes are not relative to ours
        state.serial = batch.serial();
        state.version = batch.version();
        batch.ClearChanges();
        Rebuild(state, rb);
        return true;
    }
    const auto& inst = batch.instances();
    int count = int(inst.size());
    int first = batch.firstChanged();
    int last = batch.lastChanged();
    // Without a usable range of changes every instance is compared. For an empty batch this leaves
    // last at -1 and the loops do nothing.
    if (first > last || first < 0 || last >= count) {
        first = 0;
        last = count - 1;
    }
    // A different count settles it at once, and the loop's condition then keeps it from indexing
    // the cached arrays with instances they do not have.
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
    size_t batchIndex = index_.at(state.id);
    for (int i = first; i <= last; ++i) {
        int32_t s = state.slot[size_t(i)];
        if (s < 0) continue;
        uint16_t m = inst[size_t(i)].material;
        // The cache takes the new look even for a culled marble, since Relayout packs its ids from
        // `materials`.
        if (state.materials[size_t(s)] == m) continue;
        state.materials[size_t(s)] = m;
        int32_t g = state.sent[size_t(s)];
        if (g < 0 || size_t(g) >= state.sentIds.size()) continue;  // culled: goes up with the next list
        state.sentIds[size_t(g)] = PackIds(m, batchIndex);
        lo = std::min(lo, int(g));
        hi = std::max(hi, int(g));
    }
    if (hi >= lo) {
        glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
        // One upload covers the whole span, unchanged ids in between included: changes at
        // positions 3 and 10 send 8 ids, 32 bytes. `first` moves the span to this batch's range in
        // the shared buffer.
        GLsizeiptr bytes = GLsizeiptr(size_t(hi - lo + 1) * sizeof(uint32_t));
        glBufferSubData(GL_TEXTURE_BUFFER, GLintptr(state.first + lo) * GLintptr(sizeof(uint32_t)), bytes,
                        state.sentIds.data() + lo);
        stats.bytesUploaded += bytes;
    }
    return false;
}

void GlSpherePass::Relayout(RenderStats& stats) {
    // Parts missing from this frame go here, so `seen` has to be set for all of the frame's
    // batches before the call.
    std::erase_if(batches_, [](const BatchState& b) { return !b.seen; });
    // Nearest part first, so its marbles fill the depth buffer before those behind arrive.
    if (culling_) {
        std::stable_sort(batches_.begin(), batches_.end(),
                         [](const BatchState& a, const BatchState& b) { return a.distance < b.distance; });
    }
    // Erasing and sorting moved the batches, so every position has to be entered again before
    // anything looks a part up.
    index_.clear();
    size_t total = 0;
    for (const auto& b : batches_) total += b.order.size();
    std::vector<glm::vec4> spheres;
    spheres.reserve(total);
    idScratch_.clear();
    idScratch_.reserve(total);
    for (size_t i = 0; i < batches_.size(); ++i) {
        BatchState& b = batches_[i];
        index_[b.id] = i;
        b.first = int(spheres.size());
        b.sentIds.clear();
        for (int32_t k : b.order) {
            spheres.push_back(b.spheres[size_t(k)]);
            b.sentIds.push_back(PackIds(b.materials[size_t(k)], i));
        }
        idScratch_.insert(idScratch_.end(), b.sentIds.begin(), b.sentIds.end());
    }
    total_ = int(total);
    // Storage also shrinks once less than half is used. A total of 100 gives room for 125; it
    // grows again at 126 and shrinks at 62.
    if (total > capacity_ || total * 2 < capacity_) {
        // Some head-room, so pooled objects coming and going do not reallocate every time.
        capacity_ = std::max<size_t>(total + total / 4, 1);
    }
    // Fresh storage every time: writing into the buffers the last frame still draws from
    // would wait for that frame to finish.
    glBindBuffer(GL_TEXTURE_BUFFER, sphereBuffer_);
    glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_ * sizeof(glm::vec4)), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
    glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(capacity_ * sizeof(uint32_t)), nullptr, GL_DYNAMIC_DRAW);
    if (total > 0) {
        glBindBuffer(GL_TEXTURE_BUFFER, sphereBuffer_);
        glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(total * sizeof(glm::vec4)), spheres.data());
        glBindBuffer(GL_TEXTURE_BUFFER, idBuffer_);
        glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(total * sizeof(uint32_t)), idScratch_.data());
        stats.bytesUploaded += int64_t(total * (sizeof(glm::vec4) + sizeof(uint32_t)));
    }
}

void GlSpherePass::UploadBatches(const RenderFrame& frame, RenderStats& stats) {
    // Four rows per batch, and at least one batch's worth, so the buffer never gets a size of
    // zero.
    batchRows_.assign(std::max<size_t>(batches_.size(), 1) * 4, glm::vec4(0.0f));
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (it == index_.end()) continue;
        glm::mat4 mv = frame.view * rb.localToWorld;
        glm::vec4* rows = &batchRows_[it->second * 4];
        // glm stores columns, so this picks out the top three rows of the model-view matrix; the
        // bottom row of an affine matrix is always 0, 0, 0, 1 and need not be sent.
        for (int r = 0; r < 3; ++r) rows[r] = glm::vec4(mv[0][r], mv[1][r], mv[2][r], mv[3][r]);
        const glm::mat4& m = rb.localToWorld;
        // The longest axis is taken as the scale, so under uneven scaling a radius grows with the
        // most stretched one.
        float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                glm::length(glm::vec3(m[2]))});
        // Marbles of an invisible part stay in the buffers and in the draw's vertex count; this
        // flag is what tells the shader about them.
        rows[3] = glm::vec4(scale, rb.visible ? 1.0f : 0.0f, 0.0f, 0.0f);
        if (rb.visible) {
            ++stats.batches;
            const BatchState& b = batches_[it->second];
            stats.spheresDrawn += int(b.order.size());
            stats.spheresEnclosed += b.enclosed;
            stats.spheresCulled += int(b.spheres.size() - b.order.size());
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
    std::vector<glm::uvec4> rows(std::max<size_t>(list.size(), 1) * kMaterialRows, glm::uvec4(0u));
    for (size_t i = 0; i < list.size(); ++i) {
        const int label = std::clamp(list[i].label, 0, 99);
        glm::uvec4* at = &rows[i * kMaterialRows];
        // The texture holds integers, so floats travel as their bit patterns. This also makes the
        // comparison below an exact one on bits.
        at[0] = glm::floatBitsToUint(list[i].color);
        at[1] = glm::floatBitsToUint(glm::vec4(std::clamp(list[i].gloss, 0.0f, 1.0f), float(label),
                                               std::clamp(list[i].glow, 0.0f, 1.0f), 0.0f));
        // The digits' cells once per look, not per corner: a number of one digit only has a first.
        const DigitCellWords first = DigitCells(label >= 10 ? label / 10 : label);
        // Label 42 gives the cells of 4 and 2; label 7 gives those of 7 and asks for -1 as the
        // second digit. Label 0 means no number, and its first row stays zero.
        const DigitCellWords second = DigitCells(label >= 10 ? label % 10 : -1);
        if (label > 0) at[2] = glm::uvec4(first[0], first[1], first[2], first[3]);
        at[3] = glm::uvec4(second[0], second[1], second[2], second[3]);
    }
    // materialCount_ starts at -1, so the first table is uploaded even when it is empty.
    if (int(list.size()) == materialCount_ && rows == materialRows_) return;
    materialRows_ = std::move(rows);
    materialCount_ = int(list.size());
    glBindBuffer(GL_TEXTURE_BUFFER, materialBuffer_);
    GLsizeiptr bytes = GLsizeiptr(materialRows_.size() * sizeof(glm::uvec4));
    glBufferData(GL_TEXTURE_BUFFER, bytes, materialRows_.data(), GL_STATIC_DRAW);
    stats.bytesUploaded += bytes;
}

// Picks the program variant for the whole draw. The label table alone decides between one and two
// digits; the marbles only decide whether a number can show at all, and the search ends at the
// first one large enough.
GlSpherePrograms::Numbers GlSpherePass::NumbersToDraw(const RenderFrame& frame) const {
    using Numbers = GlSpherePrograms::Numbers;
    if (!programs_.numbersDrawable() || !frame.materials) return Numbers::None;
    int largest = 0;
    for (const SphereMaterial& m : *frame.materials) largest = std::max(largest, m.label);
    if (largest <= 0) return Numbers::None;
    const Numbers numbers = largest >= 10 ? Numbers::TwoDigits : Numbers::OneDigit;
    // A number shows on a marble above a size on screen, as the vertex shader measures it (its
    // radius over its depth), here with a margin for rounding.
    const float pixelsPerUnit = frame.projection[1][1] * float(std::max(frame.height, 1));
    const float least = GlSpherePrograms::kNumbersFromPixels * 0.95f / pixelsPerUnit;
    const auto& looks = *frame.materials;
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (!rb.visible || it == index_.end()) continue;
        const BatchState& b = batches_[it->second];
        if (b.order.empty()) continue;
        const glm::mat4& m = rb.localToWorld;
        float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const glm::mat4 modelView = frame.view * m;
        // First the part as a whole: its largest marble at the depth of its nearest point.
        float nearest = -(modelView * glm::vec4(glm::vec3(b.bound), 1.0f)).z - b.bound.w * scale;
        // Radius over depth is compared without dividing, which only holds for a positive depth. A
        // bound that reaches the eye's plane proves nothing, so its marbles are tested one by one.
        if (nearest > 0.0f && b.largestRadius * scale <= least * nearest) continue;
        // Then its numbered marbles themselves: a part's bound can come much nearer the eye
        // than any of them (a flat part seen edge on, a plain marble in front).
        const glm::vec4 depthRow(-modelView[0][2], -modelView[1][2], -modelView[2][2], -modelView[3][2]);
        for (int32_t k : b.order) {
            const uint16_t look = b.materials[size_t(k)];
            if (look >= looks.size() || looks[look].label <= 0) continue;
            const glm::vec4& sphere = b.spheres[size_t(k)];
            const float depth = glm::dot(depthRow, glm::vec4(glm::vec3(sphere), 1.0f));
            if (depth > 0.0f && sphere.w * scale > least * depth) return numbers;
        }
    }
    return Numbers::None;
}

// Brings the caches, the visible lists and the GPU buffers up to this frame, in that order, and
// then issues the one draw. Both visibility steps follow the first loop because that loop may
// still add to batches_, which moves the states that UpdateGroup takes pointers into.
void GlSpherePass::Draw(const RenderFrame& frame, bool antialiasEdges, RenderStats& stats) {
    for (auto& b : batches_) b.seen = false;
    bool relayout = false;
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (it == index_.end()) {
            BatchState state;
            state.id = rb.id;
            state.serial = rb.batch->serial();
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
    const bool setsChanged = UpdateGroup(frame);
    for (const RenderBatch& rb : frame.batches) {
        auto it = index_.find(rb.id);
        if (it == index_.end() || !rb.visible) continue;
        BatchState& state = batches_[it->second];
        state.distance = glm::length(glm::vec3(rb.localToWorld * glm::vec4(glm::vec3(state.bound), 1.0f)) - frame.cameraPosition);
        relayout |= Reorder(state, rb, frame, setsChanged);
    }
    // A part that left the frame still has marbles in the buffers, so it forces a new layout as
    // well.
    for (const auto& b : batches_) relayout |= !b.seen;
    if (relayout) Relayout(stats);
    UploadMaterials(frame, stats);
    UploadBatches(frame, stats);
    // UploadBatches has just counted spheresDrawn, so this test must come after it. It also ends
    // the frame early when marbles are loaded but all their parts are invisible.
    if (total_ == 0 || stats.spheresDrawn == 0) return;

    const GlSpherePrograms::Numbers numbers = NumbersToDraw(frame);
    const GlSpherePrograms::Program& p = programs_.Get(feed_ == Feed::Pulled, numbers);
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
    glUniform1f(p.uViewportHeight, float(std::max(frame.height, 1)));
    // The position in this array is the texture unit: batches 0, materials 1, spheres 2, ids 3.
    const GLuint textures[] = {batchTexture_, materialTexture_, sphereTexture_, idTexture_};
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_BUFFER, textures[unit]);
    }
    // On for this draw alone; left on, it would turn the alpha of later passes into sample
    // coverage.
    if (antialiasEdges) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (feed_ == Feed::Pulled) {
        glBindVertexArray(vao_);
        // Three vertices per sphere and no attributes: 1000 marbles are 3000 vertices. The
        // instanced path below draws a strip of four corners per marble instead.
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(total_) * 3);
    } else {
        glBindVertexArray(instanceVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, total_);
    }
    if (antialiasEdges) glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glBindVertexArray(0);
    // Later code that binds a texture without choosing a unit then reaches unit 0, not the last
    // one used here.
    glActiveTexture(GL_TEXTURE0);
    ++stats.drawCalls;
    ++stats.sphereDrawCalls;
    if (numbers != GlSpherePrograms::Numbers::None) ++stats.numberedSphereDraws;
}

}  // namespace engine
