/*
 * Runs an import from file to stored model: settle the name, read the voxels, convert them, then
 * store the result. The first step that fails ends the run, and nothing is stored before the last
 * one. The result is filled in along the way, so after a failure it still shows the name and
 * counts reached by then.
 */
#include "game/my_models/import_vox_file.h"

#include "game/my_models/my_models_folder.h"
#include "game/my_models/vox_file.h"

namespace game {

VoxFileImport ImportVoxFile(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                            const std::string& wantedName, const pipeline::Palette& palette,
                            const ImportProgress& progress) {
    VoxFileImport out;
    auto fail = [&](VoxFileImport::Failure failure, const std::string& why, bool aboutFile = false) {
        out.failure = failure;
        out.reason = why;
        out.error = aboutFile ? file.string() + ": " + why : why;
        // Drops a model that was converted but could not be stored, so a failed result never
        // carries one.
        out.model.reset();
        return out;
    };
    std::string why;
    auto name = MyModels::CleanName(wantedName.empty() ? file.stem().string() : wantedName, &why);
    if (!name) return fail(VoxFileImport::Failure::BadInput, why);
    out.name = *name;
    auto vox = ReadVoxFile(file.string(), &why);
    if (!vox) return fail(VoxFileImport::Failure::BadInput, why, true);
    out.voxels = int(vox->VoxelCount());
    out.fileModels = int(vox->models.size());
    out.model = ImportVoxels(*vox, *name, palette, VoxelImportLimits{}, &why, progress);
    if (!out.model) return fail(VoxFileImport::Failure::BadInput, why, true);
    if (!MyModels::Add(saveDir, *name, *out.model, palette, file.filename().string(), &why)) {
        // Storing can fail because of the name or because of the folder. If a folder of that name
        // exists, the name is blamed, which the user can change; otherwise the save folder is.
        const bool nameInUse = std::filesystem::exists(MyModels::Root(saveDir) / *name);
        return fail(nameInUse ? VoxFileImport::Failure::BadInput : VoxFileImport::Failure::SaveFolder, why);
    }
    return out;
}

}  // namespace game
