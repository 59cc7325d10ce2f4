/*
 * Joins the models in the save folder to the game's catalogue, templates and pictures. The
 * catalogue category is rebuilt from a fresh listing at start and on each refresh, while the
 * template callbacks are wrapped so that this one category reads from disk and the others go to
 * the callbacks that were there before. Picture keys and the image mount share the same prefix,
 * which is how a key finds its file.
 */
#include "game/my_models/player_catalogue.h"

#include "engine/log/log.h"
#include "engine/ui/image_store.h"
#include "game/my_models/my_models_folder.h"

namespace game {

void ApplyPlayerModels(Catalogue& catalogue, const std::filesystem::path& saveDir) {
    // Clearing both tables first makes the call repeatable: models deleted since the last call
    // vanish, and an empty folder leaves no category behind.
    catalogue.assetCatergory.Catergorys.Remove(TypeCatergory::My_Models);
    catalogue.configs.Remove(TypeCatergory::My_Models);
    const std::vector<MyModels::Entry> entries = MyModels::List(saveDir);
    if (entries.empty()) return;
    const std::string prefix = std::string(ToString(TypeCatergory::My_Models)) + "/";
    DataConfig config;
    for (const MyModels::Entry& e : entries) {
        AssetModel pictures;
        pictures.SpriteModelFullColor = prefix + e.name + "/full";
        pictures.SpriteModelDefault = prefix + e.name + "/default";
        // Registering returns the value for the name, so the catalogue key and the later ToString
        // lookup of the folder agree.
        config.AssetModels.Set(RegisterPlayerModel(e.name), pictures);
    }
    // The first entry has the lowest order, so the oldest model's picture stands for the category.
    catalogue.assetCatergory.Catergorys.Set(TypeCatergory::My_Models, prefix + entries.front().name + "/full");
    catalogue.configs.Set(TypeCatergory::My_Models, std::move(config));
}

void AddPlayerModels(GameSceneSource& source, const std::filesystem::path& saveDir,
                     engine::ImageStore& images) {
    images.Mount(std::string(ToString(TypeCatergory::My_Models)) + "/", MyModels::Root(saveDir));
    ApplyPlayerModels(source.catalogue, saveDir);
    // The folder path is captured by value because the callback outlives this call.
    source.refreshCatalogue = [saveDir](Catalogue& catalogue) { ApplyPlayerModels(catalogue, saveDir); };

    // Taken before the member is replaced; the new callback would otherwise end up calling itself.
    auto shippedTemplate = source.loadTemplate;
    source.loadTemplate = [shippedTemplate, saveDir](TypeCatergory c,
                                                     TypeModel m) -> std::optional<ModelTemplate> {
        if (c != TypeCatergory::My_Models)
            return shippedTemplate ? shippedTemplate(c, m) : std::nullopt;
        std::string why;
        auto t = MyModels::LoadTemplate(saveDir, std::string(ToString(m)), &why);
        if (!t) engine::Log().error("my models: {}", why);
        return t;
    };
    // Wrapped only when one is set, so a source without this callback stays without it.
    if (auto shippedHas = source.hasTemplate)
        source.hasTemplate = [shippedHas, saveDir](TypeCatergory c, TypeModel m) {
            if (c != TypeCatergory::My_Models) return shippedHas(c, m);
            std::error_code ec;
            return std::filesystem::is_regular_file(
                MyModels::Root(saveDir) / std::string(ToString(m)) / "template.json", ec);
        };
    // The category is absent when there are no models, so its config is looked up only after the
    // check.
    const size_t count = source.catalogue.configs.Contains(TypeCatergory::My_Models)
                             ? source.catalogue.Config(TypeCatergory::My_Models).AssetModels.size()
                             : 0;
    engine::Log().info("my models: {} in {}", count, MyModels::Root(saveDir).string());
}

}  // namespace game
