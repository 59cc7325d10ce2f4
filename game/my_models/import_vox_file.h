#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/my_models/voxel_import.h"
#include "tools/pipeline/palette.h"

namespace game {

struct VoxFileImport {
    enum class Failure { None, BadInput, SaveFolder };
    Failure failure = Failure::None;
    std::string error;   // one line: what is wrong, naming the file where it is the file
    std::string reason;  // the same without the file's path
    std::string name;   // the model's name in My_Models
    std::optional<VoxelImportResult> model;
    int voxels = 0, fileModels = 0;
};

// Reads a .vox file, turns it into a model and stores it in the save folder's My_Models under
// `wantedName` (or the file's stem): what the command line's import and a file dropped on the
// window both do. A bad file or name is BadInput, a save folder that cannot take it SaveFolder.
VoxFileImport ImportVoxFile(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                            const std::string& wantedName, const pipeline::Palette& palette,
                            const ImportProgress& progress = {});

}  // namespace game
