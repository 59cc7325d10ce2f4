#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.h"

namespace engine {

// A shared material a sphere can show: colour and how glossy it looks.
struct SphereMaterial {
    glm::vec4 color{1.0f};
    float gloss = 0.8f;  // 0 matte .. 1 mirror-like highlight
    float glow = 0.0f;   // 0 none .. 1 a bright halo that stands out from plainly lit spheres
    int label = 0;       // a number 1..99 shown on the face towards the eye; 0 none
};

// The one table of sphere materials; instances refer to entries by index, so switching a
// marble's look is a 16-bit write, never a material copy.
class SphereMaterials : public Subsystem {
public:
    explicit SphereMaterials(World& world) : Subsystem(world) {}

    uint16_t Add(const SphereMaterial& m) {
        list_.push_back(m);
        ++version_;
        return uint16_t(list_.size() - 1);
    }
    void Set(uint16_t index, const SphereMaterial& m) {
        if (index >= list_.size()) list_.resize(index + 1u);
        list_[index] = m;
        ++version_;
    }
    void Clear() {
        list_.clear();
        ++version_;
    }
    const std::vector<SphereMaterial>& list() const { return list_; }
    uint64_t version() const { return version_; }

private:
    std::vector<SphereMaterial> list_;
    uint64_t version_ = 1;
};

}  // namespace engine
