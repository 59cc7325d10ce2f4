/*
 * Samples solid shapes on an integer lattice and reduces the filled points to the marbles that can
 * be seen. VoxeliseModel chains the steps: VoxeliseSolid fills a dense grid, then HollowSolid has
 * ShellOf flood the empty space from the border, tests the resulting shell for reachability and
 * shifts the survivors into place. The grid's empty margin carries the whole scheme, since the
 * flood starts there and the shell scan reads neighbours without range checks.
 */
#include "tools/pipeline/voxeliser.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tools/pipeline/reachability.h"

namespace pipeline {

SolidGrid VoxeliseSolid(const ShapeScript& script) {
    SolidGrid g;
    // These inverted limits survive only when the script has no Add shape; the early return then
    // hands back empty vectors, which ShellOf accepts.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Shape& s : script.shapes) {
        // Paint and Cut never fill an empty cell, so they need no room in the grid.
        if (s.op != ShapeOp::Add) continue;
        glm::vec3 a, b;
        ShapeBounds(s, &a, &b);
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
    if (lo.x > hi.x) return g;
    // One empty cell of margin on every side so the outside flood can go round everything.
    g.origin = glm::ivec3(glm::floor(lo)) - glm::ivec3(1);
    // Both end cells count, hence the extra one in dims: bounds of -2.5 to 2.5 give origin -4, top
    // 4 and 9 cells.
    glm::ivec3 top = glm::ivec3(glm::ceil(hi)) + glm::ivec3(1);
    g.dims = top - g.origin + glm::ivec3(1);
    size_t n = size_t(g.dims.x) * size_t(g.dims.y) * size_t(g.dims.z);
    g.colour.assign(n, -1);
    g.part.assign(n, -1);
    for (const Shape& s : script.shapes) {
        glm::vec3 a, b;
        ShapeBounds(s, &a, &b);
        // Paint and Cut shapes may reach past the grid, so the range is clamped. A shape wholly
        // outside gets c0 above c1 on some axis and visits no cell.
        glm::ivec3 c0 = glm::max(glm::ivec3(glm::floor(a)) - g.origin, glm::ivec3(0));
        glm::ivec3 c1 = glm::min(glm::ivec3(glm::ceil(b)) - g.origin, g.dims - glm::ivec3(1));
        for (int z = c0.z; z <= c1.z; ++z)
            for (int y = c0.y; y <= c1.y; ++y)
                for (int x = c0.x; x <= c1.x; ++x) {
                    glm::vec3 p = glm::vec3(g.origin + glm::ivec3(x, y, z));
                    // A point exactly on the surface counts as inside.
                    if (ShapeDistance(s, p) > 0) continue;
                    size_t i = size_t(g.Index(x, y, z));
                    switch (s.op) {
                        case ShapeOp::Add:
                            g.colour[i] = s.colour;
                            g.part[i] = s.part;
                            break;
                        // Recolours filled cells and keeps their part, so a Paint listed before an
                        // Add has no effect on it.
                        case ShapeOp::Paint:
                            if (g.colour[i] >= 0) g.colour[i] = s.colour;
                            break;
                        case ShapeOp::Cut:
                            g.colour[i] = -1;
                            g.part[i] = -1;
                            break;
                    }
                }
    }
    return g;
}

std::vector<Voxel> ShellOf(const SolidGrid& g) {
    std::vector<Voxel> shell;
    if (g.colour.empty()) return shell;
    // Flood the outside from the border through empty cells, 26-connected so that space seen
    // through a diagonal gap counts as outside.
    std::vector<uint8_t> outside(g.colour.size(), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y, int z) {
        int i = g.Index(x, y, z);
        if (outside[size_t(i)] || g.colour[size_t(i)] >= 0) return;
        // Marking on push rather than on pop puts a cell on the stack at most once.
        outside[size_t(i)] = 1;
        stack.push_back(i);
    };
    for (int z = 0; z < g.dims.z; ++z)
        for (int y = 0; y < g.dims.y; ++y)
            for (int x = 0; x < g.dims.x; ++x)
                if (x == 0 || y == 0 || z == 0 || x == g.dims.x - 1 || y == g.dims.y - 1 ||
                    z == g.dims.z - 1)
                    push(x, y, z);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        // Inverts Index: with 9 cells a side, 100 gives x = 1, y = 11 % 9 = 2, z = 1.
        int x = i % g.dims.x, y = (i / g.dims.x) % g.dims.y, z = i / (g.dims.x * g.dims.y);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy, nz = z + dz;
                    if (nx < 0 || ny < 0 || nz < 0 || nx >= g.dims.x || ny >= g.dims.y ||
                        nz >= g.dims.z)
                        continue;
                    push(nx, ny, nz);
                }
    }
    // Leaving out the border layer keeps the neighbour lookups in range; a filled cell there would
    // not be reported.
    for (int z = 1; z < g.dims.z - 1; ++z)
        for (int y = 1; y < g.dims.y - 1; ++y)
            for (int x = 1; x < g.dims.x - 1; ++x) {
                size_t i = size_t(g.Index(x, y, z));
                if (g.colour[i] < 0) continue;
                bool touches = false;
                for (int dz = -1; dz <= 1 && !touches; ++dz)
                    for (int dy = -1; dy <= 1 && !touches; ++dy)
                        for (int dx = -1; dx <= 1 && !touches; ++dx)
                            touches = outside[size_t(g.Index(x + dx, y + dy, z + dz))] != 0;
                if (touches)
                    shell.push_back({g.origin + glm::ivec3(x, y, z), g.colour[i], g.part[i]});
            }
    return shell;
}

std::vector<Voxel> VoxeliseModel(const ShapeScript& script, VoxelStats* stats) {
    return HollowSolid(VoxeliseSolid(script), stats);
}

std::vector<Voxel> HollowSolid(const SolidGrid& g, VoxelStats* stats) {
    std::vector<Voxel> shell = ShellOf(g);
    VoxelStats st;
    st.solid = int(std::count_if(g.colour.begin(), g.colour.end(), [](int c) { return c >= 0; }));
    st.shell = int(shell.size());

    // Drop the marbles that stay hidden from every direction: nobody could tap them.
    std::vector<glm::vec3> centres;
    centres.reserve(shell.size());
    for (const Voxel& v : shell) centres.push_back(glm::vec3(v.cell));
    // Radius 0.5 makes face neighbours just touch. The set holds the whole shell, so a marble that
    // gets dropped still hides others and the result does not depend on order.
    SphereSet set(centres, 0.5f);
    std::vector<Voxel> kept;
    kept.reserve(shell.size());
    for (size_t i = 0; i < shell.size(); ++i)
        if (set.IsReachable(int(i))) kept.push_back(shell[i]);
    st.unreachable = int(shell.size() - kept.size());

    if (!kept.empty()) {
        // The halving below truncates towards zero: x from 3 to 7 shifts by -5 to -2..2, and 3 to
        // 8 also shifts by -5, to -2..3.
        glm::ivec3 lo(INT_MAX), hi(INT_MIN);
        for (const Voxel& v : kept) lo = glm::min(lo, v.cell), hi = glm::max(hi, v.cell);
        // Integer shift keeps the lattice; odd widths centre exactly, even ones within half a cell.
        glm::ivec3 shift(-(lo.x + hi.x) / 2, -lo.y, -(lo.z + hi.z) / 2);
        for (Voxel& v : kept) v.cell += shift;
    }
    if (stats) *stats = st;
    return kept;
}

}  // namespace pipeline
