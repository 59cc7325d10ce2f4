#include "engine/render/sphere_batch.h"

#include <algorithm>

namespace engine {

void SphereBatch::SetInstances(std::vector<SphereInstance> instances) {
    instances_ = std::move(instances);
    ++version_;
    firstChanged_ = 0;
    lastChanged_ = int(instances_.size()) - 1;
}

void SphereBatch::SetMaterial(int index, uint16_t material) {
    if (index < 0 || size_t(index) >= instances_.size()) return;
    auto& inst = instances_[size_t(index)];
    if (inst.material == material) return;
    inst.material = material;
    ++version_;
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
