#pragma once
#include "engine/core/subsystem.h"

namespace game {

// How this launch goes: a player's launch passes the loading scene and, on a first launch,
// the welcome screen; scripted play and autoplay start on the catalogue.
class BootFlow : public engine::Subsystem {
public:
    explicit BootFlow(engine::World& world) : Subsystem(world) {}
    bool welcome = false;
};

}  // namespace game
