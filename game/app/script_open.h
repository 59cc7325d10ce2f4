#pragma once
#include <string>

#include "engine/core/object_id.h"

namespace engine {
class World;
}

namespace game {

// What a player taps next to open a model from where the game is now. Read only: the
// caller does the tapping, through the input, and asks again.
struct OpenStep {
    enum class Kind {
        Opened,        // the model is being played
        Tap,           // tap `button` (scrolled into view when it is in a list)
        UnknownModel,  // the catalogue has no such model
        Refused,       // nothing on the screen leads there now
    };
    Kind kind = Kind::Refused;
    engine::ObjectId button;
    std::string what;  // what the button is, or why not
};
OpenStep NextOpenStep(engine::World& world, const std::string& category, const std::string& model);

// The shown back button that leaves the model being played; none outside a session.
engine::ObjectId LeaveModelButton(engine::World& world);

}  // namespace game
