/*
 * Tells which spheres of a set can be seen from outside, and which ones overlap. The SphereSet
 * constructor sorts the spheres into a uniform grid once; the queries only read it, so they can
 * run in any order. IsReachable tries the directions of ReachDirections, and for each one
 * RayIsFree walks the grid cells along the ray until something blocks it or the grid ends.
 * Overlaps uses the same cells to find close pairs without comparing every sphere with every
 * other.
 */
#include "tools/pipeline/reachability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace pipeline {

const std::vector<glm::vec3>& ReachDirections() {
    // Built on the first call and shared afterwards: 26 + 74 = 100 directions. IsReachable has
    // room for 128 and would ignore the rest.
    static const std::vector<glm::vec3> dirs = [] {
        std::vector<glm::vec3> d;
        for (int z = -1; z <= 1; ++z)
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (x || y || z) d.push_back(glm::normalize(glm::vec3(x, y, z)));
        // A Fibonacci spiral fills in between; its points avoid the lattice lines.
        const int n = 74;
        const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < n; ++i) {
            // Heights lie in the middle of n equal bands, from 1 - 1/74 down to -(1 - 1/74), so no
            // point sits on a pole.
            float y = 1.0f - (i + 0.5f) * 2.0f / n;
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            float a = golden * float(i);
            d.push_back(glm::normalize(glm::vec3(r * std::cos(a), y, r * std::sin(a))));
        }
        return d;
    }();
    return dirs;
}

SphereSet::SphereSet(std::vector<glm::vec3> centres, float radius)
    : centres_(std::move(centres)), radius_(radius), cell_(2.0f * radius * (1.0f + kSightBeam)) {
    if (centres_.empty()) {
        // One cell with an empty range, matching the default dims_ of 1.
        cellStart_.assign(2, 0);
        return;
    }
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& c : centres_) lo = glm::min(lo, c), hi = glm::max(hi, c);
    middle_ = (lo + hi) * 0.5f;
    origin_ = lo - glm::vec3(radius_);
    dims_ = glm::ivec3(glm::floor((hi + glm::vec3(radius_) - origin_) / cell_)) + glm::ivec3(1);
    size_t cells = size_t(dims_.x) * size_t(dims_.y) * size_t(dims_.z);
    // A sphere is listed in every cell its beam-grown box overlaps, so walking the cells a
    // ray crosses meets everything that could block it.
    const float reach = radius_ * (1.0f + kSightBeam);
    auto forCells = [&](const glm::vec3& c, auto&& fn) {
        glm::ivec3 a = CellOf(c - glm::vec3(reach));
        glm::ivec3 b = CellOf(c + glm::vec3(reach));
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) fn(CellIndex({x, y, z}));
    };
    std::vector<int> counts(cells + 1, 0);
    for (const auto& c : centres_) forCells(c, [&](int ci) { ++counts[size_t(ci)]; });
    cellStart_.assign(cells + 1, 0);
    // Running totals turn the counts into slices: 2, 0, 3 become starts 0, 2, 2, 5.
    for (size_t i = 0; i < cells; ++i) cellStart_[i + 1] = cellStart_[i] + counts[i];
    items_.resize(size_t(cellStart_[cells]));
    // A write cursor per cell. Both passes must visit the same cells, or a slice would spill into
    // the next.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < int(centres_.size()); ++i)
        forCells(centres_[size_t(i)], [&](int ci) { items_[size_t(fill[size_t(ci)]++)] = i; });
}

glm::ivec3 SphereSet::CellOf(glm::vec3 p) const {
    glm::ivec3 c = glm::ivec3(glm::floor((p - origin_) / cell_));
    // Points outside the grid go to the nearest border cell. The grown boxes do stick out, since
    // the origin leaves only one plain radius of margin.
    return glm::clamp(c, glm::ivec3(0), dims_ - glm::ivec3(1));
}

bool SphereSet::RayIsFree(int i, glm::vec3 dir) const {
    const glm::vec3 o = centres_[size_t(i)];
    // Blockers grow by the beam's width; a hair less, so a beam that grazes a neighbour
    // counts the same whichever way rounding falls.
    const float r = radius_ * (1.0f + kSightBeam - 1e-3f);
    const float r2 = r * r;
    glm::vec3 g = (o - origin_) / cell_;
    glm::ivec3 c = CellOf(o);
    glm::ivec3 step;
    glm::vec3 tMax, tDelta;
    for (int a = 0; a < 3; ++a) {
        if (dir[a] > 0) {
            step[a] = 1;
            // tMax is the distance along the ray to the next cell wall on this axis, tDelta the
            // distance from one wall to the next.
            tMax[a] = (std::floor(g[a]) + 1 - g[a]) * cell_ / dir[a];
            tDelta[a] = cell_ / dir[a];
        } else if (dir[a] < 0) {
            step[a] = -1;
            tMax[a] = (g[a] - std::floor(g[a])) * cell_ / -dir[a];
            tDelta[a] = cell_ / -dir[a];
        } else {
            step[a] = 0;
            tMax[a] = tDelta[a] = INFINITY;
        }
    }
    // Every sphere is listed in each cell it reaches into, so walking the cells the ray
    // crosses meets every sphere it could touch.
    for (;;) {
        for (int k = cellStart_[size_t(CellIndex(c))]; k < cellStart_[size_t(CellIndex(c)) + 1]; ++k) {
            int j = items_[size_t(k)];
            if (j == i) continue;
            glm::vec3 oc = centres_[size_t(j)] - o;
            float b = glm::dot(oc, dir);
            if (b <= 0) continue;
            // For a unit dir this is the squared distance from the centre to the ray's line. With
            // radius 0.05 and spacing 0.1, a diagonal ray passes a direct neighbour at 0.01 -
            // 0.005 = 0.005, above r2 of about 0.0042, so that neighbour does not block.
            if (glm::dot(oc, oc) - b * b < r2) return false;
        }
        int a = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
        c[a] += step[a];
        if (c[a] < 0 || c[a] >= dims_[a]) return true;
        tMax[a] += tDelta[a];
    }
}

bool SphereSet::IsReachable(int i) const {
    const auto& dirs = ReachDirections();
    glm::vec3 out = centres_[size_t(i)] - middle_;
    std::array<std::pair<float, int>, 128> order;
    size_t n = std::min(dirs.size(), order.size());
    // Negated so the ascending sort puts the most outward direction first. The order only saves
    // time: a buried sphere still tries them all.
    for (size_t k = 0; k < n; ++k) order[k] = {-glm::dot(dirs[k], out), int(k)};
    std::sort(order.begin(), order.begin() + long(n));
    for (size_t k = 0; k < n; ++k)
        if (RayIsFree(i, dirs[size_t(order[k].second)])) return true;
    return false;
}

std::vector<std::pair<int, int>> SphereSet::Overlaps(float tolerance) const {
    std::vector<std::pair<int, int>> out;
    const float minDist = 2 * radius_ - tolerance;
    for (int i = 0; i < int(centres_.size()); ++i) {
        glm::ivec3 a = CellOf(centres_[size_t(i)] - glm::vec3(cell_));
        glm::ivec3 b = CellOf(centres_[size_t(i)] + glm::vec3(cell_));
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) {
                    int ci = CellIndex({x, y, z});
                    for (int k = cellStart_[size_t(ci)]; k < cellStart_[size_t(ci) + 1]; ++k) {
                        int j = items_[size_t(k)];
                        // Takes each pair from its lower index. A sphere listed in several cells
                        // still repeats, which the sort and unique below clear up.
                        if (j <= i) continue;
                        glm::vec3 d = centres_[size_t(j)] - centres_[size_t(i)];
                        if (glm::dot(d, d) < minDist * minDist) out.push_back({i, j});
                    }
                }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace pipeline
