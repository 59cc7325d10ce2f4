#include "game/my_models/voxel_import.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "game/my_models/colour_match.h"
#include "tools/pipeline/raw_model.h"
#include "tools/pipeline/voxeliser.h"

namespace game {

namespace {

// A voxel in the game's axes: colour index of the file, model it came from.
struct PlacedVoxel {
    glm::ivec3 p;
    uint8_t colour;
    int model;
};

std::vector<PlacedVoxel> PlaceVoxels(const VoxFile& f) {
    std::vector<PlacedVoxel> out;
    out.reserve(f.VoxelCount());
    for (size_t m = 0; m < f.models.size(); ++m) {
        const VoxModel& model = f.models[m];
        const glm::ivec3 base = model.translation - model.size / 2;
        for (const VoxVoxel& v : model.voxels) {
            const glm::ivec3 w = base + glm::ivec3(v.x, v.y, v.z);
            // The file stands on z; the game on y. Turning keeps the model unmirrored.
            out.push_back({{-w.x, w.z, w.y}, v.colour, int(m)});
        }
    }
    return out;
}

// The solid at `scale` marbles per voxel (at most 1): a cell is filled when any voxel in it
// is, and takes the colour and model most of its voxels have. One empty cell of margin all round.
pipeline::SolidGrid Downsample(const std::vector<PlacedVoxel>& voxels, glm::ivec3 lo, glm::ivec3 hi,
                               float scale) {
    pipeline::SolidGrid g;
    auto scaled = [&](glm::ivec3 p) { return glm::ivec3(glm::floor(glm::vec3(p - lo) * scale)); };
    const glm::ivec3 cells = scaled(hi) + glm::ivec3(1);
    g.dims = cells + glm::ivec3(2);
    g.origin = glm::ivec3(-1);
    const size_t n = size_t(g.dims.x) * size_t(g.dims.y) * size_t(g.dims.z);
    g.colour.assign(n, -1);
    g.part.assign(n, -1);
    auto cellOf = [&](const PlacedVoxel& v) {
        glm::ivec3 c = scaled(v.p) + glm::ivec3(1);
        return size_t(g.Index(c.x, c.y, c.z));
    };
    if (scale >= 1.0f) {
        for (const PlacedVoxel& v : voxels) {
            size_t i = cellOf(v);
            g.colour[i] = v.colour;
            g.part[i] = v.model;
        }
        return g;
    }
    // Sort (cell, model, colour) keys and take the longest run per cell.
    std::vector<uint64_t> keys;
    keys.reserve(voxels.size());
    for (const PlacedVoxel& v : voxels)
        keys.push_back(uint64_t(cellOf(v)) << 24 | uint64_t(v.model & 0xffff) << 8 | v.colour);
    std::sort(keys.begin(), keys.end());
    std::vector<int> bestRun(n, 0);
    for (size_t a = 0; a < keys.size();) {
        size_t b = a;
        while (b < keys.size() && keys[b] == keys[a]) ++b;
        const size_t cell = size_t(keys[a] >> 24);
        if (int(b - a) > bestRun[cell]) {
            bestRun[cell] = int(b - a);
            g.colour[cell] = int(keys[a] & 0xff);
            g.part[cell] = int((keys[a] >> 8) & 0xffff);
        }
        a = b;
    }
    return g;
}

// Part numbers by model, bottom-up by the lowest marble, models without marbles left out and
// neighbours in that order merged when there are more than the record can key.
std::vector<int> PartsFromModels(std::vector<pipeline::Voxel>& marbles, int maxParts) {
    std::map<int, int> lowest;
    for (const auto& v : marbles) {
        auto [it, fresh] = lowest.emplace(v.part, v.cell.y);
        if (!fresh) it->second = std::min(it->second, v.cell.y);
    }
    std::vector<std::pair<int, int>> order;  // (lowest y, model)
    for (auto [model, y] : lowest) order.push_back({y, model});
    std::sort(order.begin(), order.end());
    const int n = int(order.size());
    const int parts = std::min(n, maxParts);
    std::map<int, int> partOf;
    std::vector<int> firstModel(size_t(parts), -1);
    for (int r = 0; r < n; ++r) {
        int p = int(int64_t(r) * parts / n);
        partOf[order[size_t(r)].second] = p;
        if (firstModel[size_t(p)] < 0) firstModel[size_t(p)] = order[size_t(r)].second;
    }
    for (auto& v : marbles) v.part = partOf[v.part];
    return firstModel;
}

// Height bands: about one per six marble rows, within [minBands, maxBands], cut where the
// running marble count passes each band's share, so every band has marbles.
int PartsFromBands(std::vector<pipeline::Voxel>& marbles, int minBands, int maxBands) {
    std::map<int, int> perRow;
    for (const auto& v : marbles) ++perRow[v.cell.y];
    const int rows = int(perRow.size());
    const int wanted = std::clamp(rows / 6, minBands, maxBands);
    const int bands = std::min(wanted, rows);
    const int64_t total = int64_t(marbles.size());
    std::map<int, int> bandOfRow;
    int64_t before = 0;
    for (auto [y, count] : perRow) {
        bandOfRow[y] = int(std::min<int64_t>(bands - 1, before * bands / total));
        before += count;
    }
    // Rows heavy enough to skip a band leave it empty: number the bands in use densely.
    std::map<int, int> dense;
    for (auto [y, b] : bandOfRow) dense.emplace(b, int(dense.size()));
    for (auto& v : marbles) v.part = dense[bandOfRow[v.cell.y]];
    return int(dense.size());
}

}  // namespace

std::optional<VoxelImportResult> ImportVoxels(const VoxFile& file, const std::string& modelName,
                                              const pipeline::Palette& palette,
                                              const VoxelImportLimits& limits, std::string* error,
                                              const ImportProgress& progress) {
    auto report = [&](float share, const std::string& stage) {
        if (progress) progress(share, stage);
    };
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::vector<PlacedVoxel> voxels = PlaceVoxels(file);
    if (voxels.empty()) return fail("no voxels");
    glm::ivec3 lo(INT_MAX), hi(INT_MIN);
    for (const auto& v : voxels) lo = glm::min(lo, v.p), hi = glm::max(hi, v.p);
    const glm::ivec3 extent = hi - lo + glm::ivec3(1);
    const int side = std::max({extent.x, extent.y, extent.z});

    // Start where the dense grid stays within 256 cells a side, then shrink until the outer
    // shell fits the marble budget; a shell grows with the square of the scale.
    VoxelImportResult result;
    float scale = std::min(1.0f, 256.0f / float(side));
    std::vector<pipeline::Voxel> marbles;
    for (int attempt = 0;; ++attempt) {
        report(0.1f, "sampling at " + std::to_string(int(std::lround(scale * 100.0f))) +
                         "% of the voxels' size");
        pipeline::SolidGrid grid = Downsample(voxels, lo, hi, scale);
        const int shell = int(pipeline::ShellOf(grid).size());
        int kept = shell;
        if (shell <= limits.maxMarbles * 3 / 2) {
            report(0.3f, "hollowing");
            pipeline::VoxelStats stats;
            marbles = pipeline::HollowSolid(grid, &stats);
            result.hiddenDropped = stats.unreachable;
            kept = int(marbles.size());
            if (kept <= limits.maxMarbles) break;
        }
        const float smallest = 1.0f / float(side);
        if (scale <= smallest || attempt > 40) {
            // Cannot shrink further: keep the budget, from the bottom up.
            marbles.resize(std::min(marbles.size(), size_t(limits.maxMarbles)));
            break;
        }
        scale = std::max(
            smallest,
            scale * std::min(0.95f, 0.98f * std::sqrt(float(limits.maxMarbles) / float(kept))));
    }
    result.downsample = 1.0f / scale;
    if (marbles.empty()) return fail("nothing is left to colour");

    report(0.6f, "matching colours");
    std::map<int, glm::vec3> rgb;
    std::map<int, int> uses;
    for (const auto& v : marbles) {
        const auto& c = file.palette[size_t(v.colour)];
        rgb[v.colour] = glm::vec3(c[0], c[1], c[2]);
        ++uses[v.colour];
    }
    const std::map<int, int> number = MatchColours(rgb, uses, palette, limits.maxColours);
    std::set<int> used;
    for (auto& v : marbles) used.insert(v.colour = number.at(v.colour));
    result.colours = int(used.size());

    report(0.7f, "cutting parts");
    std::set<int> models;
    for (const auto& v : marbles) models.insert(v.part);
    pipeline::ShapeScript script;
    script.model = modelName;
    if (models.size() >= 2) {
        result.partsFromModels = true;
        const std::vector<int> firstModel = PartsFromModels(marbles, limits.maxParts);
        for (size_t p = 0; p < firstModel.size(); ++p) {
            const std::string& name = file.models[size_t(firstModel[p])].name;
            script.parts.push_back(name.empty() ? "Piece " + std::to_string(p + 1) : name);
        }
    } else {
        const int bands = PartsFromBands(marbles, limits.minBands, limits.maxBands);
        for (int b = 0; b < bands; ++b) script.parts.push_back("Layer " + std::to_string(b + 1));
    }

    report(0.8f, "preparing the template");
    RawModel raw;
    std::string why;
    if (!pipeline::BuildRawModel(script, marbles, palette, &raw, &why)) return fail(why);
    auto templ = PrepareTemplate(raw, &why);
    if (!templ) return fail("preparation failed: " + why);
    result.templ = std::move(*templ);
    result.partNames = script.parts;
    result.marbles = int(marbles.size());
    report(1.0f, "done");
    return result;
}

}  // namespace game
