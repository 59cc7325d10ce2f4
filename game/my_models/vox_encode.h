#pragma once
#include <cstdint>
#include <vector>

#include "game/my_models/vox_file.h"

namespace game {

// The bytes of a voxel file holding `f`: SIZE/XYZI per model, then a scene graph that places
// each model at its translation (when there is more than one), then the palette. What
// ReadVoxFile reads back is `f` again.
std::vector<uint8_t> EncodeVoxFile(const VoxFile& f);

}  // namespace game
