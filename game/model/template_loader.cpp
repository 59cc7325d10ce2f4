/*
 * Loads one model's template in three steps: read the text, parse it, and check that it was made
 * for the model asked for. Each step that fails logs the path and ends with nothing, so a later
 * step can rely on the earlier ones.
 */
#include "game/model/template_loader.h"

#include "engine/log/log.h"
#include "game/data/catalogue_paths.h"

namespace game {

std::optional<ModelTemplate> LoadModelTemplate(const engine::ResourceStore& resources, TypeCatergory catergory,
                                               TypeModel model) {
    const std::string path = CataloguePaths::ModelTemplate(catergory, model);
    std::string error;
    auto text = resources.ReadText(path, &error);
    if (!text) {
        engine::Log().error("model template: cannot read {}: {}", path, error);
        return std::nullopt;
    }
    auto t = TemplateFromText(*text, &error);
    if (!t) {
        engine::Log().error("model template: {} is unusable: {}", path, error);
        return std::nullopt;
    }
    // A file stored under the wrong name can parse perfectly, so only this comparison catches it.
    if (t->type != ToString(model)) {
        engine::Log().error("model template: {} describes '{}', not {}", path, t->type, ToString(model));
        return std::nullopt;
    }
    return t;
}

}  // namespace game
