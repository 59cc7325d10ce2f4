#pragma once
#include <optional>

#include "engine/resources/resource_store.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/model/model_template.h"

namespace game {

// The model's template from "PrefabModel/<category>/<model>". Nothing, with a log line naming
// the path, when it is missing, malformed, or made for another model; the caller leaves the
// model out.
std::optional<ModelTemplate> LoadModelTemplate(const engine::ResourceStore& resources,
                                               TypeCatergory catergory, TypeModel model);

}  // namespace game
