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
        // Only looks: a copy of the game may be playing on this folder right now.
        auto& store = world.Get<engine::SaveStore>();
        game::MyModels::RegisterNames(options.saveDir);
        std::string why;
        bool readable = store.OpenReadOnly(file, &why);
        if (readable) record = game::ProgressRecordStore::Load(store, &why);
        if (!readable || (!record && store.Exists(game::KeySaveManager::KeyDataProgressModels)))
            std::cerr << "marbles: the progress in " << file.string() << " cannot be read (" << why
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
            std::cerr << "marbles: " << game::ToString(l.catergory) << "/"
                      << game::ToString(l.model) << " left out: its template cannot be loaded\n";
        }
    }
    // The player's own models come last, as in the catalogue.
    for (const auto& e : game::MyModels::List(options.saveDir)) {
        game::ModelListing l;
        l.catergory = game::TypeCatergory::My_Models;
        l.model = game::RegisterPlayerModel(e.name);
        auto t = game::MyModels::LoadTemplate(options.saveDir, e.name, nullptr);
        if (!t) continue;
        const game::DataModel* played = record ? record->FindModel(l.catergory, l.model) : nullptr;
        l.usable = true;
        l.parts = int(t->parts.size());
        l.marbles = t->MarbleCount();
        l.colours = int(t->ColourNumbers().size());
        l.progressPercent = l.marbles ? game::ColouredMarbles(*t, played) * 100 / l.marbles : 0;
        l.done = played && played->IsDone;
        std::cout << game::FormatListing(l) << "\n";
    }
    std::cout.flush();
    return unusable ? 1 : 0;
}

}  // namespace app
