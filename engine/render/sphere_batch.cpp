#include "engine/render/sphere_batch.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Versions are unique across all batches of all worlds, so a renderer's cache keyed by
// component id never mistakes a new batch for an old one whose id it reuses.
std::atomic<uint64_t> g_nextVersion{1};
}  // namespace

uint64_t SphereBatch::NextVersion() { return g_nextVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

SphereBatch::SphereBatch() : version_(NextVersion()), serial_(version_) {}

void SphereBatch::SetInstances(std::vector<SphereInstance> instances) {
    instances_ = std::move(instances);
    version_ = NextVersion();
    firstChanged_ = 0;
    lastChanged_ = int(instances_.size()) - 1;
}

void SphereBatch::SetMaterial(int index, uint16_t material) {
    if (index < 0 || size_t(index) >= instances_.size()) return;
    auto& inst = instances_[size_t(index)];
    if (inst.material == material) return;
    inst.material = material;
    MarkChanged(index);
}

void SphereBatch::SetRadius(int index, float radius) {
    if (index < 0 || size_t(index) >= instances_.size()) return;
    auto& inst = instances_[size_t(index)];
    if (inst.radius == radius) return;
    inst.radius = radius;
    MarkChanged(index);
}

void SphereBatch::MarkChanged(int index) {
    version_ = NextVersion();
    if (firstChanged_ > lastChanged_) {
        firstChanged_ = lastChanged_ = index;
    } else {
        firstChanged_ = std::min(firstChanged_, index);
        lastChanged_ = std::max(lastChanged_, index);
    }
}

void SphereBatch::ClearChanges() {
    firstChanged_ = 0;
    lastChanged_ = -1;
}

}  // namespace engine
