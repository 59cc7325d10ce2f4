/*
 * Takes the files dropped on the window through checks, naming, import and a message to the
 * player. Each frame Update imports the new drops first and then, if a model was added, asks the
 * catalogue screen to reload. That request is remembered in a flag until the screen accepts it, so
 * several drops can share one reload.
 */
#include "game/my_models/model_drop.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "game/my_models/colour_match.h"
#include "game/my_models/import_vox_file.h"
#include "game/my_models/model_removal.h"
#include "game/my_models/my_models_folder.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/services.h"

namespace game {

namespace {

// Highest suffix tried. With the plain name and _2 to _99 that makes 99 names for one stem.
constexpr int kMaxNameNumber = 99;

bool HasVoxExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Goes through unsigned char because tolower is undefined for negative values, which a plain
    // char may hold. ".VOX" is thus accepted too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ModelDrop::kExtension;
}

}  // namespace

// With "Castle" and "Castle_2" in use, castle files named Castle.vox get "Castle_3". Nothing is
// reserved: the name is only free at the moment of asking, so it should be used straight away.
std::string FreeModelName(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                          std::string* error) {
    auto base = MyModels::CleanName(file.stem().string(), error);
    if (!base) return {};
    std::error_code ec;
    // The error code keeps exists() from throwing; a path that cannot be examined counts as not in
    // use.
    if (!std::filesystem::exists(MyModels::Root(saveDir) / *base, ec)) return *base;
    for (int n = 2; n <= kMaxNameNumber; ++n) {
        // Cleaned again because the suffix makes it a new name, which must pass the same rules as
        // any other.
        auto numbered = MyModels::CleanName(*base + "_" + std::to_string(n), error);
        if (numbered && !std::filesystem::exists(MyModels::Root(saveDir) / *numbered, ec)) return *numbered;
    }
    if (error) *error = "there are already " + std::to_string(kMaxNameNumber) + " models called " + *base;
    return {};
}

void ModelDrop::Update() {
    for (const std::string& path : world().Get<engine::Input>().droppedFiles()) ImportDropped(path);
    if (!catalogueStale_) return;
    PopupChooseModelController* home = PopupChooseModelController::I();
    // The flag is cleared only when the reload is accepted. With no screen, or one that declines,
    // the request is tried again next frame.
    if (home && home->ReloadCatalogue(TypeCatergory::My_Models)) catalogueStale_ = false;
}

// What can be refused without reading the file is checked first: extension, save folder, palette,
// then a free name. Each way out, good or bad, leaves a message through Tell.
bool ModelDrop::ImportDropped(const std::filesystem::path& file) {
    const std::string shown = file.filename().string();
    if (!HasVoxExtension(file)) {
        Tell("Cannot import " + shown + ": only " + kExtension + " voxel models can be added");
        return false;
    }
    const std::filesystem::path saveDir = SaveFolderOf(world());
    if (saveDir.empty()) {
        Tell("Cannot import " + shown + ": the game has no save folder to keep it in");
        return false;
    }
    auto palette = LoadPipelinePalette(world().Get<engine::ResourceStore>());
    if (!palette) {
        Tell("Cannot import " + shown + ": the game's palette is missing");
        return false;
    }
    std::string why;
    const std::string name = FreeModelName(saveDir, file, &why);
    if (name.empty()) {
        Tell("Cannot import " + shown + ": " + why);
        return false;
    }
    engine::Log().info("my models: importing dropped {}", file.string());
    const VoxFileImport result = ImportVoxFile(saveDir, file, name, *palette);
    if (result.failure != VoxFileImport::Failure::None) {
        // The log gets the error with the file's full path where there is one; the player sees the
        // short file name and the reason.
        engine::Log().warn("my models: {}", result.error);
        Tell("Cannot import " + shown + ": " + result.reason);
        return false;
    }
    Tell("Added " + result.name + " to My Models");
    // Only marks the list as out of date. The reload waits for Update, so a direct call to this
    // method is picked up there as well.
    catalogueStale_ = true;
    return true;
}

void ModelDrop::Tell(std::string message) {
    lastMessage_ = std::move(message);
    Services::Of(world()).ads().ShowMessage(lastMessage_);
}


}  // namespace game
