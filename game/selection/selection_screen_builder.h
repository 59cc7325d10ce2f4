#pragma once
#include <memory>

#include "engine/core/world.h"
#include "game/gameplay/seam_ref.h"
#include "game/selection/catalogue_source.h"

namespace game {

class GamePlayController;
class PopupChooseModelController;

struct SelectionScreenWiring {
    engine::Handle<GamePlayController> session;
    std::shared_ptr<const CatalogueSource> source;  // unset: the content folder
};

// Builds the catalogue screen under the canvas: "PopupChooseModel" with the category screen
// ("CatergoryScreen", one button per category named by the category), the model list
// ("ListModel", tiles named by the model in ".../Content"), and the tip panel. The screen
// sets itself up (record, buttons) when the scene starts.
PopupChooseModelController& BuildSelectionScreen(engine::World& world, engine::Transform& canvas,
                                                 const SelectionScreenWiring& wiring);

// The root object "Canvas" of the scene, made (with a 1080x1920 canvas) when there is none.
engine::Transform& EnsureCanvas(engine::World& world);

}  // namespace game
