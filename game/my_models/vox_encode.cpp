/*
 * Builds the voxel file in memory by appending little-endian fields to byte vectors. Each chunk's
 * content is gathered first and then wrapped, because the header in front of it states its size;
 * the whole set of children is likewise finished before MAIN is written. The order of the children
 * matters to the reader, which accepts a shape node only for a model it has already read.
 */
#include "game/my_models/vox_encode.h"

#include <string>

namespace game {

namespace {

// The unsigned copy gives plain shifts for negative values too, lowest byte first: 150 becomes 96
// 00 00 00 in hex, and -1 becomes FF FF FF FF.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& s) {
    PutI32(out, int32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void PutDict(std::vector<uint8_t>& out, const std::vector<std::pair<std::string, std::string>>& d) {
    PutI32(out, int32_t(d.size()));
    for (const auto& [k, v] : d) PutText(out, k), PutText(out, v);
}

// Takes exactly four characters of the id. The second size is 0 because chunks written here hold
// no children.
void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& content) {
    out.insert(out.end(), id, id + 4);
    PutI32(out, int32_t(content.size()));
    PutI32(out, 0);
    out.insert(out.end(), content.begin(), content.end());
}

void PutSceneGraph(std::vector<uint8_t>& out, const VoxFile& f) {
    const int n = int(f.models.size());
    // Node 0 transforms group 1; model k gets transform 2 + 2k over shape 3 + 2k.
    std::vector<uint8_t> c;
    // The one frame has an empty dictionary, so the root adds no translation of its own.
    PutI32(c, 0), PutDict(c, {}), PutI32(c, 1), PutI32(c, -1), PutI32(c, -1), PutI32(c, 1),
        PutDict(c, {});
    PutChunk(out, "nTRN", c);
    c.clear();
    PutI32(c, 1), PutDict(c, {}), PutI32(c, n);
    // With two models the group lists transforms 2 and 4, which lead to shapes 3 and 5.
    for (int k = 0; k < n; ++k) PutI32(c, 2 + 2 * k);
    PutChunk(out, "nGRP", c);
    for (int k = 0; k < n; ++k) {
        const VoxModel& m = f.models[size_t(k)];
        c.clear();
        std::vector<std::pair<std::string, std::string>> attrs;
        if (!m.name.empty()) attrs.push_back({"_name", m.name});
        // Three decimal numbers with spaces between, as the reader scans them: (4, -2, 0) becomes
        // "4 -2 0".
        const std::string t = std::to_string(m.translation.x) + " " +
                              std::to_string(m.translation.y) + " " +
                              std::to_string(m.translation.z);
        PutI32(c, 2 + 2 * k), PutDict(c, attrs), PutI32(c, 3 + 2 * k), PutI32(c, -1), PutI32(c, 0),
            PutI32(c, 1);
        PutDict(c, {{"_t", t}});
        PutChunk(out, "nTRN", c);
        c.clear();
        PutI32(c, 3 + 2 * k), PutDict(c, {}), PutI32(c, 1), PutI32(c, k), PutDict(c, {});
        PutChunk(out, "nSHP", c);
    }
}

}  // namespace

std::vector<uint8_t> EncodeVoxFile(const VoxFile& f) {
    std::vector<uint8_t> children;
    for (const VoxModel& m : f.models) {
        std::vector<uint8_t> c;
        PutI32(c, m.size.x), PutI32(c, m.size.y), PutI32(c, m.size.z);
        PutChunk(children, "SIZE", c);
        c.clear();
        // The count comes first, then four bytes per voxel, so three voxels make a content of 16
        // bytes.
        PutI32(c, int32_t(m.voxels.size()));
        for (const VoxVoxel& v : m.voxels) c.insert(c.end(), {v.x, v.y, v.z, v.colour});
        PutChunk(children, "XYZI", c);
    }
    if (f.models.size() > 1) PutSceneGraph(children, f);
    if (f.hasPalette) {
        std::vector<uint8_t> c;
        // The stored table is shifted by one: its first entry is index 1, and the 256th, which has
        // no index, is filled with zeros.
        for (size_t i = 1; i <= 256; ++i)
            for (size_t k = 0; k < 4; ++k) c.push_back(i < 256 ? f.palette[i][k] : 0);
        PutChunk(children, "RGBA", c);
    }
    std::vector<uint8_t> out{'V', 'O', 'X', ' '};
    PutI32(out, f.version ? f.version : 150);
    out.insert(out.end(), {'M', 'A', 'I', 'N'});
    PutI32(out, 0);
    PutI32(out, int32_t(children.size()));
    out.insert(out.end(), children.begin(), children.end());
    return out;
}

}  // namespace game
