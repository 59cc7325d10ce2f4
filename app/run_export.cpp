/*
 * Exports the time-lapse of one model as a GIF with a PNG beside it. The palette is loaded first,
 * then the model's template and its saved progress are looked up, and from these two comes the
 * order in which the marbles were coloured, which the exporter plays back. A single World supplies
 * the content and save stores and lives until the export ends. Messages about failures go to
 * stderr, progress and the result to stdout.
 */
#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record_store.h"
#include "game/model/template_loader.h"
#include "game/my_models/colour_match.h"
#include "game/my_models/my_models_folder.h"
#include "game/timelapse/timelapse.h"

namespace app {

namespace {

// `model` is what FindModel returned on `record`, so the struct is filled in place and kept whole
// while the pointer is in use. It stays null when no record was loaded.
struct ExportSource {
    game::ModelTemplate templ;
    std::optional<game::DataCatergory> record;
    game::DataModel* model = nullptr;
};

// The template and the record of CATEGORY/MODEL; exit code 2 after saying why when either
// name is unknown.
int FindSource(engine::World& world, const AppOptions& options, const std::string& what,
               ExportSource& out) {
    // Splits at the first slash only: "A/B/C" gives category "A" and model "B/C". Without a slash
    // the model name is empty.
    const size_t slash = what.find('/');
    const std::string cat = slash == std::string::npos ? what : what.substr(0, slash);
    const std::string model = slash == std::string::npos ? "" : what.substr(slash + 1);
    std::string why;
    const std::filesystem::path file = std::filesystem::path(options.saveDir) / "save.db";
    std::error_code ec;
    // Without a save file the store is not opened and the record stays empty; the template can
    // still be found, so an unknown name and an unplayed model get different messages.
    if (std::filesystem::exists(file, ec)) {
        auto& store = world.Get<engine::SaveStore>();
        store.Open(file);
        // The player's model names are registered before the record is read, the same order as in
        // RunList.
        game::MyModels::RegisterNames(options.saveDir);
        out.record = game::ProgressRecordStore::Load(store, &why);
    }
    // The player's own models have their templates in the save folder, so they are not looked up
    // in the content folder.
    if (cat == game::ToString(game::TypeCatergory::My_Models)) {
        auto t = game::MyModels::LoadTemplate(options.saveDir, model, &why);
        if (!t) {
            std::cerr << "marbles: --export: " << why << "\n";
            return 2;
        }
        out.templ = std::move(*t);
        if (out.record)
            out.model = out.record->FindModel(game::TypeCatergory::My_Models,
                                              game::RegisterPlayerModel(model));
        return 0;
    }
    auto c = game::TypeCatergoryFromName(cat);
    auto m = game::TypeModelFromName(model);
    std::optional<game::ModelTemplate> t;
    // Loaded only when both names are known; a wrong category, a wrong model and a template that
    // fails to load all end in the message below.
    if (c && m) t = game::LoadModelTemplate(world.Get<engine::ResourceStore>(), *c, *m);
    if (!t) {
        std::cerr << "marbles: --export: no model " << what
                  << " (CATEGORY/MODEL, as --list shows them)\n";
        return 2;
    }
    out.templ = std::move(*t);
    // `t` is set only if `c` and `m` are, so both can be dereferenced here.
    if (out.record) out.model = out.record->FindModel(*c, *m);
    return 0;
}

}  // namespace

// Exit 2 for a model that does not exist or has nothing coloured, 1 when the file cannot be
// written.
int RunExport(const AppOptions& options) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    // Taken before anything is loaded, so the time reported at the end covers the whole command.
    const auto start = std::chrono::steady_clock::now();
    const std::string what = options.exportArgs.at(0);
    const std::string gifPath = options.exportArgs.at(1);
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(options.contentDir);
    auto palette = game::LoadPipelinePalette(resources);
    if (!palette) {
        std::cerr << "marbles: no usable palette in " << options.contentDir << "\n";
        return 1;
    }
    ExportSource source;
    // 0 means found and falls through; any other value is the exit code, with the reason already
    // printed.
    if (int code = FindSource(world, options, what, source)) return code;
    const auto order = game::ColouringOrder(source.templ, source.model);
    if (order.empty()) {
        std::cerr << "marbles: --export: " << what
                  << " has not been coloured yet; there is nothing to show\n";
        return 2;
    }
    // "out/cat.gif" gives "out/cat.png", in the same folder; a name without an extension gets .png
    // added.
    const std::string pngPath = std::filesystem::path(gifPath).replace_extension(".png").string();
    int shown = -1;
    auto progress = [&](float share) {
        // Reports once per tenth: 0.37 and 0.39 both give 3, and only the first prints 30%.
        // Starting `shown` at -1 lets 0% through.
        const int tenth = int(share * 10.0f);
        if (tenth == shown) return;
        shown = tenth;
        std::cout << "export: " << tenth * 10 << "%\n" << std::flush;
    };
    std::string why;
    auto result = game::ExportTimelapse(source.templ, *palette, order, gifPath, pngPath,
                                        game::TimelapseOptions{}, &why, progress);
    if (!result) {
        std::cerr << "marbles: --export: " << why << "\n";
        return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "exported " << result->gifPath << " (" << result->frames << " frames, "
              << result->gifBytes << " bytes, " << secs << " s) and " << result->pngPath << "\n";
    return 0;
}

}  // namespace app
