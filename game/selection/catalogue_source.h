#pragma once
#include <functional>
#include <optional>

#include "game/data/catalogue.h"
#include "game/model/model_template.h"

namespace engine {
class ResourceStore;
}

namespace game {

// Where the selection screen takes the read-only catalogue and the model templates from: the
// content folder in the game, synthetic content in tests.
struct CatalogueSource {
    std::function<std::optional<Catalogue>()> loadCatalogue;
    std::function<std::optional<ModelTemplate>(TypeCatergory, TypeModel)> loadTemplate;
    // A cheap check that the model's template is there at all; unset: every model is offered.
    std::function<bool(TypeCatergory, TypeModel)> hasTemplate;

    // Reads "Data/Catergory", "Data/<category>" and "PrefabModel/<category>/<model>" from the
    // store, which must outlive the source.
    static CatalogueSource FromResources(const engine::ResourceStore& resources);
};

}  // namespace game
