/*
 * Finds parts that hold still relative to each other and computes their visibility as one group.
 * Each Update first derives the wanted group from per-part steadiness tracks, then takes in a
 * finished job, drops an installed group that no longer matches, and may start a new job. The
 * sorted list of entries is the signature that ties these steps together. A detached thread does
 * the heavy search on a job of its own, and its done flag is the only signal back.
 */
#include "engine/render/sphere_group_visibility.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

namespace {

// Places relative to the group count as the same within this (in the matrices' own units:
// a part turned by a hundredth of a degree or moved by a ten-thousandth of a unit is still).
constexpr float kSamePlace = 2e-4f;

bool SamePlace(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float scale = std::max(1.0f, std::abs(a[c][r]));
            // The tolerance is absolute for entries up to 1 and relative above: an entry of 50 may
            // differ by 0.01. Written as a negated <=, so NaN counts as a different place.
            if (!(std::abs(a[c][r] - b[c][r]) <= kSamePlace * scale)) return false;
        }
    }
    return true;
}

float LargestScale(const glm::mat4& m) {
    // The lengths of the first three columns are the scales along the local axes; 1, 2 and 1 give
    // 2.
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

bool SphereGroupVisibility::Entry::operator==(const Entry& o) const {
    return id == o.id && geometry == o.geometry && SamePlace(groupFromLocal, o.groupFromLocal);
}

std::vector<SphereGroupVisibility::Entry> SphereGroupVisibility::Wanted(const std::vector<Part>& parts) {
    std::vector<Entry> wanted;
    if (parts.empty()) {
        tracks_.clear();
        hasReference_ = false;
        return wanted;
    }
    // The group's space is one member's: the same one as long as it takes part.
    auto ref = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return hasReference_ && p.id == reference_; });
    if (ref == parts.end()) {
        // Tracks hold places in the old reference's space, so a new reference makes them
        // meaningless and every part starts counting again. Taking the smallest id makes the
        // choice independent of the order of the parts.
        ref = std::min_element(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.id < b.id; });
        reference_ = ref->id;
        hasReference_ = true;
        tracks_.clear();
    }
    const glm::mat4 groupFromWorld = glm::inverse(ref->localToWorld);
    // Flags are lowered here and raised for each part seen; whatever stays low is erased below, so
    // a part that returns starts its count anew.
    for (auto& [id, t] : tracks_) t.present = false;
    for (const Part& p : parts) {
        glm::mat4 rel = groupFromWorld * p.localToWorld;
        Track& t = tracks_[p.id];
        // Compares with the place stored when the count began, not last frame's, so slow drift
        // adds up until it resets the count. A track just created by the lookup has steady 0 and
        // always takes the other branch. The count then runs 1, 2, 3, and the part joins on its
        // third steady frame.
        if (t.steady > 0 && t.geometry == p.geometry && SamePlace(t.groupFromLocal, rel)) {
            t.steady = std::min(t.steady + 1, kSteadyFrames);
        } else {
            t = Track{p.geometry, rel, 1, true};
        }
        t.present = true;
        if (t.steady >= kSteadyFrames) wanted.push_back({p.id, p.geometry, t.groupFromLocal});
    }
    std::erase_if(tracks_, [](const auto& kv) { return !kv.second.present; });
    // Signatures are compared element by element, so they need one fixed order.
    std::sort(wanted.begin(), wanted.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    // A group of one is the part itself: its own sets say the same.
    if (wanted.size() < 2) wanted.clear();
    return wanted;
}

bool SphereGroupVisibility::Update(const std::vector<Part>& parts, bool work) {
    std::vector<Entry> wanted = Wanted(parts);
    bool changed = false;
    // The acquire load pairs with the worker's release store, which makes the job's results
    // visible here before they are read.
    if (job_ && job_->done.load(std::memory_order_acquire)) {
        std::shared_ptr<Job> finished = std::move(job_);
        // The parts may have moved on while the worker ran; a result for another group is dropped.
        if (finished->signature == wanted && (members_.empty() || signature_ != wanted)) {
            Install(*finished);
            changed = true;
        }
    }
    if (!members_.empty() && signature_ != wanted) {
        members_.clear();
        signature_.clear();
        changed = true;
    }
    // One piece of work at a time: a group that changes while it runs waits for it to end.
    waiting_ = !wanted.empty() && signature_ != wanted;
    // Runs after a finished job has been released, so one call can retire old work and start its
    // replacement.
    if (work && !job_ && members_.empty() && !wanted.empty()) Start(std::move(wanted), parts);
    return changed;
}

void SphereGroupVisibility::Start(std::vector<Entry> signature, const std::vector<Part>& parts) {
    auto job = std::make_shared<Job>();
    for (const Entry& e : signature) {
        auto p = std::find_if(parts.begin(), parts.end(), [&](const Part& q) { return q.id == e.id; });
        // Records where each member's spheres begin: parts of 4 and 6 spheres give 0 and 4.
        job->first.push_back(job->spheres.size());
        float scale = LargestScale(e.groupFromLocal);
        // Spheres are copied into the group's space here, so the worker does not read the caller's
        // vectors.
        for (const glm::vec4& s : *p->spheres) {
            job->spheres.emplace_back(glm::vec3(e.groupFromLocal * glm::vec4(glm::vec3(s), 1.0f)), s.w * scale);
        }
    }
    job->signature = std::move(signature);
    job_ = job;
    // The thread shares ownership of the job, so the job survives even if this object is destroyed
    // first.
    std::thread([job] {
        job->seen = sphere_visibility::FindSeenDirections(job->spheres);
        job->done.store(true, std::memory_order_release);
    }).detach();
}

void SphereGroupVisibility::Install(Job& job) {
    members_.clear();
    // Without one result per sphere nothing is installed, and Find returns null for every part.
    if (job.seen.size() != job.spheres.size()) return;
    for (size_t m = 0; m < job.signature.size(); ++m) {
        size_t begin = job.first[m];
        size_t end = m + 1 < job.first.size() ? job.first[m + 1] : job.spheres.size();
        Member& member = members_[job.signature[m].id];
        member.groupFromLocal = job.signature[m].groupFromLocal;
        member.seen.assign(job.seen.begin() + std::ptrdiff_t(begin), job.seen.begin() + std::ptrdiff_t(end));
        member.centres.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) member.centres.emplace_back(job.spheres[i]);
    }
    signature_ = job.signature;
    bound_ = sphere_visibility::BoundingSphere(job.spheres);
}

// The pointer holds only until an Update that installs or drops a group.
const SphereGroupVisibility::Member* SphereGroupVisibility::Find(ComponentId id) const {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : &it->second;
}

}  // namespace engine
