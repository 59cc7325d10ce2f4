#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/object_id.h"
#include "engine/input/input_events.h"

namespace engine {
class World;
struct RaycastHit;
}  // namespace engine

namespace app::script {

using InputEvent = std::variant<engine::PointerEvent, engine::WheelEvent, engine::KeyEvent>;

// A marble a tap could colour, as the game reports it; the runner checks it can be seen.
struct MarbleTarget {
    glm::vec3 worldPosition{0.0f};
    engine::ObjectId object;  // the object a ray hits when it hits this marble
    int marbleId = 0;
};

// What a player taps next to open a model, as the game says from what it shows.
struct OpenStep {
    enum class Kind { Opened, Tap, UnknownModel, Refused };
    Kind kind = Kind::Refused;
    engine::ObjectId button;  // Tap: the button to tap
    std::string what;         // what that button is, or why there is none
};

// What the runner drives: the running game and the device it runs on. The runner changes
// the game only through input events, the clocks, focus, pause and the network; all else
// it reads.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    virtual engine::World& world() = 0;
    // One frame of 1/60 second, drawn when there is a window.
    virtual void Frame() = 0;
    // Size in pixels of the canvas that input positions are measured in.
    virtual glm::vec2 canvasPixels() const = 0;
    // Hands an event to the engine's input the way the platform backend does.
    virtual void Feed(const InputEvent& event) = 0;
    // Writes what is on the screen as a PNG. False with a reason when there is no picture.
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;

    // --- read from the game
    // The game's part of the dump: screens, popups, session, progress, coins, analytics...
    virtual nlohmann::ordered_json GameState() = 0;
    // The next tap on the way to playing a model.
    virtual OpenStep NextOpenStep(const std::string& category, const std::string& model) = 0;
    // The shown back button that leaves the model being played; none outside a session.
    virtual engine::ObjectId LeaveModelButton() = 0;
    // Uncoloured, unclaimed marbles of the selected colour of the current part, in part order.
    virtual std::vector<MarbleTarget> TapMarbleTargets() = 0;
    // The marble a ray-cast hit names, as the game reads hits.
    virtual std::optional<int> MarbleIdFromHit(const engine::RaycastHit& hit) = 0;
    // The layers the game's touch ray may hit.
    virtual int TapMarbleLayerMask() = 0;
    // Whether a finger going down at this pixel would reach the model (not a button).
    virtual bool TapReachesModel(glm::vec2 pixels) = 0;
};

}  // namespace app::script
