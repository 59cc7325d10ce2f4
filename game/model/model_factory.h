#pragma once
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/data/marble_looks.h"
#include "game/data/type_model.h"
#include "game/model/model_controller.h"
#include "game/model/model_template.h"

namespace game {

// Layer and tag of every part object: the session's touch ray cast looks at this layer.
inline constexpr int kMarblesLayer = 3;
inline const std::string kMarblesTag = "Marbles";

// Builds one instance of a model from its prepared template: a root named after the model with
// a ModelController, a "MiddleToRotate" marker child and one child per part (in part order)
// carrying a SphereBatch, a SphereGroupCollider and a PartTheModel. Looks and the marble radius
// come from the scene's DataAsset when there is one, else from `fallbackLooks` and the template.
engine::GameObject& BuildModelInstance(engine::World& world, const ModelTemplate& t, TypeModel type,
                                       const MarbleLooks* fallbackLooks = nullptr);

// The object-pool template name of a model.
std::string ModelPoolName(TypeModel type);
// Registers the model's template with the world's object pool (replacing an earlier one), so
// the session can spawn and despawn instances; a spawned instance is restored with SetUp.
void RegisterModelTemplate(engine::World& world, TypeModel type,
                           std::shared_ptr<const ModelTemplate> t);

}  // namespace game
