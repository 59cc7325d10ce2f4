#include "engine/render/sphere_visibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::sphere_visibility {

namespace {

constexpr float kSamplesPerRadius = 3.0f;
// A view counts as near a table direction within this many table spacings.
constexpr float kNearSpacings = 1.0f;
// A depth buffer larger than this (a huge, sparse set) is drawn coarser instead.
constexpr int64_t kMaxSamples = int64_t(1) << 23;

// An even spiral of directions over the sphere. Marble grids line their spheres up along the
// axes and diagonals, and a view exactly along such a line sees less than one a degree
// beside it; a spiral hits none of those lines exactly.
glm::vec3 SpiralDirection(int i, int n) {
    float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(n);
    float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    float a = float(i) * 2.39996323f;  // the golden angle
    return {ring * std::cos(a), y, ring * std::sin(a)};
}

const std::array<glm::vec3, kDirections>& Directions() {
    static const std::array<glm::vec3, kDirections> table = [] {
        std::array<glm::vec3, kDirections> out{};
        for (int i = 0; i < kDirections; ++i) out[size_t(i)] = SpiralDirection(i, kDirections);
        return out;
    }();
    return table;
}

// The largest angle from any direction to its nearest table direction, over a much finer spiral.
float MeasureSpacing() {
    const int n = 20000;
    float worst = 0;
    for (int i = 0; i < n; ++i) {
        glm::vec3 d = SpiralDirection(i, n);
        float best = -1;
        for (const glm::vec3& k : Directions()) best = std::max(best, glm::dot(d, k));
        worst = std::max(worst, std::acos(std::min(best, 1.0f)));
    }
    return glm::degrees(worst) + 0.5f;  // the fine spiral's own spacing
}

float TypicalRadius(const std::vector<glm::vec4>& spheres) {
    std::vector<float> radii;
    radii.reserve(spheres.size());
    for (const auto& s : spheres) {
        if (s.w > 0 && std::isfinite(s.w)) radii.push_back(s.w);
    }
    if (radii.empty()) return 0;
    auto mid = radii.begin() + std::ptrdiff_t(radii.size() / 2);
    std::nth_element(radii.begin(), mid, radii.end());
    return *mid;
}

// Draws the set along one direction and marks the spheres that own at least one sample.
class DepthRaster {
public:
    // Sets seen[i] for every sphere that owns a sample drawn along `dir`.
    void Draw(const std::vector<glm::vec4>& spheres, const std::vector<uint8_t>* skip, glm::vec3 dir, float step,
              std::vector<uint8_t>& seen) {
        glm::vec3 up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        glm::vec3 u = glm::normalize(glm::cross(up, dir));
        glm::vec3 v = glm::cross(dir, u);
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (size_t i = 0; i < spheres.size(); ++i) {
            if (Skipped(skip, i)) continue;
            glm::vec2 p(glm::dot(glm::vec3(spheres[i]), u), glm::dot(glm::vec3(spheres[i]), v));
            lo = glm::min(lo, p - spheres[i].w);
            hi = glm::max(hi, p + spheres[i].w);
        }
        if (lo.x > hi.x) return;
        for (;;) {
            width_ = int((hi.x - lo.x) / step) + 2;
            height_ = int((hi.y - lo.y) / step) + 2;
            if (int64_t(width_) * int64_t(height_) <= kMaxSamples) break;
            step *= 1.5f;
        }
        depth_.assign(size_t(width_) * size_t(height_), std::numeric_limits<float>::lowest());
        owner_.assign(depth_.size(), -1);
        for (size_t i = 0; i < spheres.size(); ++i) {
            if (!Skipped(skip, i)) Splat(spheres[i], int32_t(i), u, v, dir, lo, step);
        }
        for (int32_t o : owner_) {
            if (o >= 0) seen[size_t(o)] = 1;
        }
    }

private:
    static bool Skipped(const std::vector<uint8_t>* skip, size_t i) { return skip && (*skip)[i]; }

    // The sphere's front surface at every sample inside its outline; nearer wins.
    void Splat(const glm::vec4& s, int32_t id, glm::vec3 u, glm::vec3 v, glm::vec3 dir, glm::vec2 lo, float step) {
        glm::vec3 c(s);
        float r = s.w;
        if (!(r > 0)) return;
        float cx = (glm::dot(c, u) - lo.x) / step, cy = (glm::dot(c, v) - lo.y) / step;
        float z = glm::dot(c, dir);
        float rs = r / step;
        int x0 = std::max(0, int(std::floor(cx - rs))), x1 = std::min(width_ - 1, int(std::ceil(cx + rs)));
        int y0 = std::max(0, int(std::floor(cy - rs))), y1 = std::min(height_ - 1, int(std::ceil(cy + rs)));
        float r2 = rs * rs;
        for (int y = y0; y <= y1; ++y) {
            float dy = float(y) + 0.5f - cy;
            for (int x = x0; x <= x1; ++x) {
                float dx = float(x) + 0.5f - cx;
                float d2 = dx * dx + dy * dy;
                if (d2 >= r2) continue;
                float front = z + std::sqrt(r2 - d2) * step;
                size_t k = size_t(y) * size_t(width_) + size_t(x);
                if (front > depth_[k]) {
                    depth_[k] = front;
                    owner_[k] = id;
                }
            }
        }
    }

    int width_ = 0, height_ = 0;
    std::vector<float> depth_;
    std::vector<int32_t> owner_;
};

}  // namespace

glm::vec3 Direction(int i) { return Directions()[size_t(std::clamp(i, 0, kDirections - 1))]; }

float DirectionSpacingDegrees() {
    static const float spacing = MeasureSpacing();
    return spacing;
}

std::vector<DirectionSet> FindSeenDirections(const std::vector<glm::vec4>& spheres, const std::vector<uint8_t>* skip) {
    std::vector<DirectionSet> out(spheres.size(), kAllDirections);
    float r = TypicalRadius(spheres);
    if (!(r > 0)) return out;
    for (const auto& s : spheres) {
        // Nothing sensible can be drawn from such a set: call every sphere seen from everywhere.
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || !std::isfinite(s.w)) return out;
    }
    std::fill(out.begin(), out.end(), DirectionSet{});
    std::vector<uint8_t> seen;
    DepthRaster raster;
    for (int d = 0; d < kDirections; ++d) {
        seen.assign(spheres.size(), 0);
        raster.Draw(spheres, skip, Directions()[size_t(d)], r / kSamplesPerRadius, seen);
        for (size_t i = 0; i < spheres.size(); ++i) {
            if (seen[i]) out[i].bits[size_t(d / 64)] |= uint64_t(1) << (d % 64);
        }
    }
    return out;
}

namespace {

// Which table directions lie near each cell of a cube map over all directions: those within
// kNearSpacings spacings of some direction of the cell.
class NearDirections {
public:
    static constexpr int kCells = 24;  // per cube face edge

    NearDirections() : sets_(size_t(6 * kCells * kCells)) {
        const float reach = glm::radians(DirectionSpacingDegrees() * kNearSpacings);
        for (int face = 0; face < 6; ++face) {
            for (int j = 0; j < kCells; ++j) {
                for (int i = 0; i < kCells; ++i) {
                    glm::vec3 centre = CellDirection(face, float(i) + 0.5f, float(j) + 0.5f);
                    float cell = 0;  // the cell's angular radius around its centre
                    for (float cj : {0.0f, 1.0f}) {
                        for (float ci : {0.0f, 1.0f}) {
                            float dot = glm::dot(centre, CellDirection(face, float(i) + ci, float(j) + cj));
                            cell = std::max(cell, std::acos(std::clamp(dot, -1.0f, 1.0f)));
                        }
                    }
                    float minDot = std::cos(std::min(reach + cell, glm::pi<float>()));
                    DirectionSet& set = sets_[size_t((face * kCells + j) * kCells + i)];
                    for (int d = 0; d < kDirections; ++d) {
                        if (glm::dot(centre, Directions()[size_t(d)]) >= minDot) set.bits[size_t(d / 64)] |= uint64_t(1) << (d % 64);
                    }
                }
            }
        }
    }

    const DirectionSet& Near(const glm::vec3& d) const {
        glm::vec3 a = glm::abs(d);
        int face;
        float u, v, m;
        if (a.x >= a.y && a.x >= a.z) {
            face = d.x > 0 ? 0 : 1, m = a.x, u = d.y, v = d.z;
        } else if (a.y >= a.z) {
            face = d.y > 0 ? 2 : 3, m = a.y, u = d.z, v = d.x;
        } else {
            face = d.z > 0 ? 4 : 5, m = a.z, u = d.x, v = d.y;
        }
        if (!(m > 0)) return all_;
        int i = std::clamp(int((u / m * 0.5f + 0.5f) * float(kCells)), 0, kCells - 1);
        int j = std::clamp(int((v / m * 0.5f + 0.5f) * float(kCells)), 0, kCells - 1);
        return sets_[size_t((face * kCells + j) * kCells + i)];
    }

private:
    static glm::vec3 CellDirection(int face, float i, float j) {
        float u = i / float(kCells) * 2.0f - 1.0f, v = j / float(kCells) * 2.0f - 1.0f;
        float s = (face % 2 == 0) ? 1.0f : -1.0f;
        switch (face / 2) {
            case 0: return glm::normalize(glm::vec3(s, u, v));
            case 1: return glm::normalize(glm::vec3(v, s, u));
            default: return glm::normalize(glm::vec3(u, v, s));
        }
    }

    std::vector<DirectionSet> sets_;
    DirectionSet all_ = kAllDirections;
};

}  // namespace

const DirectionSet& DirectionsNear(const glm::vec3& towardsEye) {
    // Never destroyed: a worker may still be reading it while the program exits.
    static const NearDirections* table = new NearDirections();
    return table->Near(towardsEye);
}

glm::vec4 BoundingSphere(const std::vector<glm::vec4>& spheres) {
    if (spheres.empty()) return glm::vec4(0.0f);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& s : spheres) {
        lo = glm::min(lo, glm::vec3(s));
        hi = glm::max(hi, glm::vec3(s));
    }
    glm::vec3 c = (lo + hi) * 0.5f;
    float r = 0;
    for (const auto& s : spheres) r = std::max(r, glm::length(glm::vec3(s) - c) + s.w);
    return glm::vec4(c, r);
}

}  // namespace engine::sphere_visibility
