#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/progress_record_store.h"
#include "game/model/model_listing.h"
#include "game/my_models/my_models_folder.h"

namespace app {

// One line per model in catalogue order, from the shipped templates and the save folder.
// Nothing is created or written: without a save file every model reads as not started.
int RunList(const AppOptions& options) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(options.contentDir);

    std::optional<game::DataCatergory> record;
    const std::filesystem::path file = std::filesystem::path(options.saveDir) / "save.db";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        auto& store = world.Get<engine::SaveStore>();
        store.Open(file);
        std::string why;
        record = game::ProgressRecordStore::Load(store, &why);
        if (!record && store.Exists(game::KeySaveManager::KeyDataProgressModels))
            std::cerr << "marbles: the progress record in " << file.string() << " cannot be read (" << why
                      << "); showing no progress\n";
    }

    std::vector<game::ModelListing> listings;
    if (!game::ListModels(resources, record ? &*record : nullptr, listings)) {
        std::cerr << "marbles: no usable catalogue in " << options.contentDir << "\n";
        return 1;
    }
    int unusable = 0;
    for (const auto& l : listings) {
        if (l.usable) {
            std::cout << game::FormatListing(l) << "\n";
        } else {
            ++unusable;
            std::cerr << "marbles: " << game::ToString(l.catergory) << "/" << game::ToString(l.model)
                      << " left out: its template cannot be loaded\n";
        }
    }
    // The player's own models come last, as in the catalogue.
    for (const auto& e : game::MyModels::List(options.saveDir))
        std::cout << game::MyModels::kCatergoryName << "/" << e.name << " parts=" << e.parts << " marbles=" << e.marbles
                  << " colours=" << e.colours << " progress=0% done=no\n";
    std::cout.flush();
    return unusable ? 1 : 0;
}

}  // namespace app
