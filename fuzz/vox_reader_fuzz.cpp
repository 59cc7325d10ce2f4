// Voxel files from anywhere: the reader must answer every input with a model or one error
// line, never read outside the bytes, and never take long.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/my_models/vox_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto file = game::ReadVoxFile(std::span<const uint8_t>(data, size), &error);
    if (file) {
        // What it accepts holds what the importer relies on.
        if (file->VoxelCount() == 0) std::abort();
        for (const auto& m : file->models)
            for (const auto& v : m.voxels)
                if (v.colour == 0 || v.x >= m.size.x || v.y >= m.size.y || v.z >= m.size.z) std::abort();
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
