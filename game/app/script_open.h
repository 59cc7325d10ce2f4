#pragma once
#include <string>

namespace engine {
class World;
}

namespace game {

enum class ScriptOpenOutcome { Opened, UnknownModel, Refused };

// Opens "CATEGORY/MODEL" for a script the way the direct open of --autoplay does: the game
// scene is loaded when it is not the one showing, a model that is open is left first as the
// back button leaves it, then the model is opened. `why` says what went wrong.
ScriptOpenOutcome OpenModelForScript(engine::World& world, const std::string& category,
                                     const std::string& model, std::string* why);

}  // namespace game
