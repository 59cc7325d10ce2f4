#pragma once
#include "engine/core/world.h"

namespace game {

// The gameplay HUD's tips popup "PopupTuT" under `parent`: a card of pages that turn with a
// swipe (one tip each, a picture and a short text, each with its "Got it" button) and a row
// of dots that shows the page. Built hidden.
engine::GameObject& BuildTipsPopup(engine::World& world, engine::Transform& parent);

}  // namespace game
