#pragma once
#include "engine/core/world.h"

namespace game {

class GamePlayController;
class PanelNoInternet;

// The connectivity gate "PanelNoInternet" under `canvas`, over everything built before it.
PanelNoInternet& BuildConnectivityGate(engine::World& world, engine::Transform& canvas,
                                       engine::Handle<GamePlayController> session);

}  // namespace game
