#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "game/my_models/colour_match.h"
#include "game/my_models/my_models_folder.h"
#include "game/my_models/vox_file.h"
#include "game/my_models/voxel_import.h"

namespace app {

namespace {

// The game's palette from the content folder; nothing after saying why.
std::optional<pipeline::Palette> ContentPalette(const std::string& contentDir) {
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
    const std::filesystem::path file(options.importFile);
    std::string why;
    auto name = game::MyModels::CleanName(
        options.importName.empty() ? file.stem().string() : options.importName, &why);
    if (!name) {
        std::cerr << "marbles: " << why << "\n";
        return 2;
    }
    auto vox = game::ReadVoxFile(file.string(), &why);
    if (!vox) {
        std::cerr << "marbles: " << file.string() << ": " << why << "\n";
        return 2;
    }
    auto palette = ContentPalette(options.contentDir);
    if (!palette) return 1;
    std::cout << "import: " << file.filename().string() << ": " << vox->models.size()
              << " model(s), " << vox->VoxelCount() << " voxels\n";
    auto progress = [](float share, const std::string& stage) {
        std::cout << "import: " << int(share * 100.0f) << "% " << stage << "\n";
    };
    auto model =
        game::ImportVoxels(*vox, *name, *palette, game::VoxelImportLimits{}, &why, progress);
    if (!model) {
        std::cerr << "marbles: " << file.string() << ": " << why << "\n";
        return 2;
    }
    if (!game::MyModels::Add(options.saveDir, *name, *model, *palette, file.filename().string(),
                             &why)) {
        std::cerr << "marbles: " << why << "\n";
        return std::filesystem::exists(game::MyModels::Root(options.saveDir) / *name) ? 2 : 1;
    }
    std::cout << "imported " << game::ToString(game::TypeCatergory::My_Models) << "/" << *name
              << " parts=" << model->templ.parts.size() << " marbles=" << model->marbles
              << " colours=" << model->colours << " downsample=" << model->downsample << "\n";
    return 0;
}

int RunRemoveModel(const AppOptions& options) {
    std::string why;
    if (!game::MyModels::Remove(options.saveDir, options.removeModel, &why)) {
        std::cerr << "marbles: " << why << "\n";
        return 2;
    }
    std::cout << "removed " << game::ToString(game::TypeCatergory::My_Models) << "/"
              << options.removeModel << "\n";
    return 0;
}

}  // namespace app
