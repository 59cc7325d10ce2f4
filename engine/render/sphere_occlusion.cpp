/*
 * Marks spheres buried so deep among others that they need not be drawn. Centres are snapped to a
 * grid whose cell is one typical diameter, and a sphere is enclosed when the whole 5 by 5 by 5
 * block of cells around it is filled. Compact sets use a flat byte array and spread-out ones a
 * hash set, with the same test in both. Input that cannot be placed on the grid yields no enclosed
 * spheres at all.
 */
#include "engine/render/sphere_occlusion.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

constexpr int kReach = 2;                // cells each way that must be filled
constexpr int64_t kMaxDenseCells = 1 << 24;  // above this the grid is sparse: use a hash set

// Takes the median, so a few odd sizes do not shift the grid. Needs at least one sphere, which the
// caller's size check ensures.
float TypicalRadius(const std::vector<SphereInstance>& spheres) {
    std::vector<float> radii;
    radii.reserve(spheres.size());
    for (const auto& s : spheres) radii.push_back(s.radius);
    auto mid = radii.begin() + std::ptrdiff_t(radii.size() / 2);
    std::nth_element(radii.begin(), mid, radii.end());
    return *mid;
}

}  // namespace

std::vector<uint8_t> FindEnclosedSpheres(const std::vector<SphereInstance>& spheres) {
    std::vector<uint8_t> enclosed(spheres.size(), 0);
    // A sphere needs 124 neighbours; smaller sets have no interior.
    if (spheres.size() < 125) return enclosed;
    float spacing = 2.0f * TypicalRadius(spheres);
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) return enclosed;

    // Cells are counted from the first sphere, so a regular lattice lines up wherever it lies.
    // With radius 0.5 the spacing is 1, and a sphere 2.4 further along x falls in cell 2.
    const glm::vec3 origin = spheres.front().position;
    std::vector<glm::ivec3> cells(spheres.size());
    glm::ivec3 lo(INT32_MAX), hi(INT32_MIN);
    for (size_t i = 0; i < spheres.size(); ++i) {
        glm::vec3 g = (spheres[i].position - origin) / spacing;
        // The limit also keeps the later arithmetic in range: an axis spans at most 2,000,005
        // padded cells, which fits the 21 bits per axis of the hash key and keeps the 64-bit cell
        // total from overflowing.
        if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z) ||
            std::abs(g.x) > 1e6f || std::abs(g.y) > 1e6f || std::abs(g.z) > 1e6f) {
            return std::vector<uint8_t>(spheres.size(), 0);
        }
        cells[i] = glm::ivec3(std::lround(g.x), std::lround(g.y), std::lround(g.z));
        lo = glm::min(lo, cells[i]);
        hi = glm::max(hi, cells[i]);
    }

    // Pad so neighbour lookups near the edge stay inside the grid and read "empty".
    lo -= glm::ivec3(kReach);
    hi += glm::ivec3(kReach);
    glm::i64vec3 size = glm::i64vec3(hi - lo) + glm::i64vec3(1);
    int64_t total = size.x * size.y * size.z;

    if (total <= kMaxDenseCells) {
        std::vector<uint8_t> filled(size_t(total), 0);
        auto index = [&](const glm::ivec3& c) {
            glm::i64vec3 d = glm::i64vec3(c - lo);
            // Cells are laid out with x running fastest, then y, then z.
            return size_t((d.z * size.y + d.y) * size.x + d.x);
        };
        // Spheres sharing a cell just set the same byte again.
        for (const auto& c : cells) filled[index(c)] = 1;
        for (size_t i = 0; i < spheres.size(); ++i) {
            const glm::ivec3& c = cells[i];
            bool all = true;
            for (int dz = -kReach; dz <= kReach && all; ++dz) {
                for (int dy = -kReach; dy <= kReach && all; ++dy) {
                    for (int dx = -kReach; dx <= kReach; ++dx) {
                        // The block includes the sphere's own cell, which is always filled. The
                        // break leaves only the x loop; the outer two stop through their check of
                        // all.
                        if (!filled[index(c + glm::ivec3(dx, dy, dz))]) {
                            all = false;
                            break;
                        }
                    }
                }
            }
            enclosed[i] = all ? 1 : 0;
        }
        return enclosed;
    }

    auto key = [](const glm::ivec3& c) {
        // The mask wraps negative coordinates, so -1 becomes 0x1FFFFF. Keys stay distinct because
        // each axis covers fewer than 2,097,152 cells.
        return (uint64_t(uint32_t(c.x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(c.y) & 0x1FFFFF) << 21) |
               uint64_t(uint32_t(c.z) & 0x1FFFFF);
    };
    std::unordered_set<uint64_t> filled;
    filled.reserve(cells.size() * 2);
    for (const auto& c : cells) filled.insert(key(c));
    // Memory here grows with the number of spheres, not with the space they span.
    for (size_t i = 0; i < spheres.size(); ++i) {
        bool all = true;
        for (int dz = -kReach; dz <= kReach && all; ++dz) {
            for (int dy = -kReach; dy <= kReach && all; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    if (!filled.count(key(cells[i] + glm::ivec3(dx, dy, dz)))) {
                        all = false;
                        break;
                    }
                }
            }
        }
        enclosed[i] = all ? 1 : 0;
    }
    return enclosed;
}

}  // namespace engine
