#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// One voxel of a model: coordinates inside the model's size, colour index 1..255.
struct VoxVoxel {
    uint8_t x = 0, y = 0, z = 0, colour = 0;
};

struct VoxModel {
    glm::ivec3 size{0};  // as stored: x, y, z with z up
    std::vector<VoxVoxel> voxels;
    // Where the model's centre sits in the scene (sum of the translations above it); zero
    // when the file has no scene graph.
    glm::ivec3 translation{0};
    std::string name;  // "_name" of a node above it, if any
};

// A file of the common chunked voxel format: "VOX ", a version, then a MAIN chunk whose
// children are SIZE/XYZI pairs (one per model), an optional RGBA palette and an optional
// scene graph (nTRN/nGRP/nSHP) that places the models. Other chunks are skipped.
struct VoxFile {
    int version = 0;
    std::vector<VoxModel> models;
    // palette[i] is the colour of index i as 0xAABBGGRR bytes r,g,b,a; index 0 is unused.
    std::array<std::array<uint8_t, 4>, 256> palette{};
    bool hasPalette = false;
    size_t VoxelCount() const;
};

// Limits that keep a hostile file from taking the machine: the format's own 256 per side,
// and a bound on the file (a full 256^3 model is 64 MiB of voxels).
inline constexpr int kVoxMaxSide = 256;
inline constexpr size_t kVoxMaxFileBytes = size_t(160) << 20;
inline constexpr int kVoxMaxModels = 4096;

// Reads a whole file from memory. On failure gives nothing and one line in `error` naming
// what is wrong and where ("chunk XYZI at byte 56: ..."). Never reads outside `bytes`.
std::optional<VoxFile> ReadVoxFile(std::span<const uint8_t> bytes, std::string* error);
// Reads a file from disk; a file that cannot be read or is too large is an error too.
std::optional<VoxFile> ReadVoxFile(const std::string& path, std::string* error);

}  // namespace game
