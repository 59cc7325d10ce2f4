/*
 * Adds a voxel file to the player's own models or removes one of them, working on the save folder.
 * An import first needs the content folder's palette, which it hands to the importer; a removal
 * needs neither palette nor world. Both turn the outcome into an exit code that tells bad input
 * from other failures.
 */
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "game/my_models/colour_match.h"
#include "game/my_models/my_models_folder.h"
#include "game/my_models/import_vox_file.h"

namespace app {

namespace {

// The game's palette from the content folder; nothing after saying why.
std::optional<pipeline::Palette> ContentPalette(const std::string& contentDir) {
    // This world serves only to supply a resource store and ends with the function; the palette is
    // handed back by value.
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(contentDir);
    auto palette = game::LoadPipelinePalette(resources);
    if (!palette) std::cerr << "marbles: no usable palette in " << contentDir << "\n";
    return palette;
}

}  // namespace

// Exit 2 for a file or name that cannot be used, 1 when the save folder cannot take it.
int RunImport(const AppOptions& options) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    auto palette = ContentPalette(options.contentDir);
    if (!palette) return 1;
    auto progress = [](float share, const std::string& stage) {
        // Cut down, not rounded: a share of 0.259 prints 25%.
        std::cout << "import: " << int(share * 100.0f) << "% " << stage << "\n";
    };
    const game::VoxFileImport result =
        game::ImportVoxFile(options.saveDir, options.importFile, options.importName, *palette, progress);
    if (result.failure != game::VoxFileImport::Failure::None) {
        std::cerr << "marbles: " << result.error << "\n";
        // Only BadInput blames the file or the name; each other failure exits with 1.
        return result.failure == game::VoxFileImport::Failure::BadInput ? 2 : 1;
    }
    // Read only after the failure check, since it relies on a successful import carrying a model.
    const game::VoxelImportResult& model = *result.model;
    std::cout << "import: " << result.fileModels << " model(s), " << result.voxels << " voxels\n";
    std::cout << "imported " << game::ToString(game::TypeCatergory::My_Models) << "/" << result.name
              << " parts=" << model.templ.parts.size() << " marbles=" << model.marbles << " colours=" << model.colours
              << " downsample=" << model.downsample << "\n";
    return 0;
}

int RunRemoveModel(const AppOptions& options) {
    std::string why;
    // Every refusal exits with 2, with the reason taken from the folder code.
    if (!game::MyModels::Remove(options.saveDir, options.removeModel, &why)) {
        std::cerr << "marbles: " << why << "\n";
        return 2;
    }
    std::cout << "removed " << game::ToString(game::TypeCatergory::My_Models) << "/"
              << options.removeModel << "\n";
    return 0;
}

}  // namespace app
