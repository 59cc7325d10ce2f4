#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/model_template.h"
#include "game/my_models/vox_file.h"
#include "tools/pipeline/palette.h"

namespace game {

struct VoxelImportLimits {
    int maxMarbles = 20000;
    int maxColours = 16;
    int minBands = 3, maxBands = 8;  // parts cut by height when the file has one model
    int maxParts = 24;               // the record has keys for this many parts
};

struct VoxelImportResult {
    ModelTemplate templ;
    std::vector<std::string> partNames;  // bottom-up
    int marbles = 0;
    int colours = 0;
    float downsample = 1;   // voxels per marble along each axis
    int hiddenDropped = 0;  // outer marbles no ray from outside reaches
    bool partsFromModels = false;
};

// Stages of an import, for a progress display: a share 0..1 and what is being done.
using ImportProgress = std::function<void(float share, const std::string& stage)>;

// Turns a voxel file into a model on the game's marble grid with the content pipeline's own
// steps: voxels placed by the file's scene graph (z up becomes y up), downsampled until the
// hollowed shell has at most maxMarbles marbles, colours matched to the game's palette and
// cut down to maxColours, parts from the file's models (bottom-up) or else height bands, and
// the game's template preparation. Fails (with the reason) only when nothing usable is left.
std::optional<VoxelImportResult> ImportVoxels(const VoxFile& file, const std::string& modelName,
                                              const pipeline::Palette& palette,
                                              const VoxelImportLimits& limits, std::string* error,
                                              const ImportProgress& progress = {});

}  // namespace game
