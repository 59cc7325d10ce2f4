// Writes a shape script as a voxel file of the common chunked format: the solid (not only its
// shell, as a voxel editor would hold it), y up turned to z up, the palette numbers as colour
// indices with the palette's colours. With --split-parts every part is a model of its own,
// placed by the file's scene graph.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "game/my_models/vox_encode.h"
#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/palette.h"
#include "tools/pipeline/shape_script.h"
#include "tools/pipeline/voxeliser.h"

using namespace pipeline;

namespace {

int Usage() {
    std::cerr << "usage: make_vox --palette palette.json --shape MODEL.shape --out FILE.vox "
                 "[--split-parts]\n";
    return 2;
}

// The models of the file: one, or one per part, each sized to its own voxels.
game::VoxFile ToVox(const SolidGrid& g, const ShapeScript& script, const Palette& palette,
                    bool split) {
    game::VoxFile f;
    f.version = 150;
    f.hasPalette = true;
    for (int n = 1; n < palette.size() && n < 256; ++n) {
        for (int k = 0; k < 3; ++k)
            f.palette[size_t(n)][size_t(k)] = uint8_t(palette.colours[size_t(n)].rgb[k]);
        f.palette[size_t(n)][3] = 255;
    }
    const int models = split ? int(script.parts.size()) : 1;
    for (int m = 0; m < models; ++m) {
        // Game axes (x, y up, z) to the file's (x, y, z up), turned so nothing is mirrored.
        glm::ivec3 lo(1 << 30), hi(-(1 << 30));
        std::vector<std::pair<glm::ivec3, int>> cells;
        for (int z = 0; z < g.dims.z; ++z)
            for (int y = 0; y < g.dims.y; ++y)
                for (int x = 0; x < g.dims.x; ++x) {
                    const size_t i = size_t(g.Index(x, y, z));
                    if (g.colour[i] < 0 || (split && g.part[i] != m)) continue;
                    const glm::ivec3 w = g.origin + glm::ivec3(x, y, z);
                    const glm::ivec3 v(-w.x, w.z, w.y);
                    lo = glm::min(lo, v), hi = glm::max(hi, v);
                    cells.push_back({v, g.colour[i]});
                }
        if (cells.empty()) continue;
        game::VoxModel model;
        model.size = hi - lo + glm::ivec3(1);
        model.translation = lo + model.size / 2;
        model.name = split ? script.parts[size_t(m)] : script.model;
        for (const auto& [v, c] : cells) {
            const glm::ivec3 p = v - lo;
            model.voxels.push_back({uint8_t(p.x), uint8_t(p.y), uint8_t(p.z), uint8_t(c)});
        }
        f.models.push_back(std::move(model));
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::string palettePath, shapePath, out;
    bool split = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--palette" && i + 1 < argc)
            palettePath = argv[++i];
        else if (a == "--shape" && i + 1 < argc)
            shapePath = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--split-parts")
            split = true;
        else
            return Usage();
    }
    if (palettePath.empty() || shapePath.empty() || out.empty()) return Usage();
    bool ok = false;
    auto paletteJson = nlohmann::json::parse(ReadText(palettePath, &ok), nullptr, false);
    std::string err;
    auto palette = ok ? PaletteFromJson(paletteJson, &err) : std::nullopt;
    if (!palette) {
        std::cerr << "make_vox: " << palettePath << ": " << (ok ? err : "cannot read") << "\n";
        return 1;
    }
    auto script = ParseShapeScript(ReadText(shapePath, &ok), *palette, &err);
    if (!ok || !script) {
        std::cerr << "make_vox: " << shapePath << ": " << (ok ? err : "cannot read") << "\n";
        return 1;
    }
    const SolidGrid grid = VoxeliseSolid(*script);
    for (int k = 0; k < 3; ++k)
        if (grid.dims[k] > game::kVoxMaxSide) {
            std::cerr << "make_vox: " << shapePath << ": more than " << game::kVoxMaxSide
                      << " voxels a side\n";
            return 1;
        }
    const game::VoxFile vox = ToVox(grid, *script, *palette, split);
    const auto bytes = game::EncodeVoxFile(vox);
    std::ofstream file(out, std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
        std::cerr << "make_vox: cannot write " << out << "\n";
        return 1;
    }
    std::printf("make_vox: %s: %zu model(s), %zu voxels, %zu bytes\n", out.c_str(),
                vox.models.size(), vox.VoxelCount(), bytes.size());
    return 0;
}
