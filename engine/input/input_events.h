#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {

// What a platform backend (SDL, the headless script driver, tests) feeds into Input.
// Positions are window pixels with the origin at the bottom left, y up.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int id = 0;  // the mouse is pointer 0; touch screen fingers get their own ids
    glm::vec2 position{0.0f};
};

struct WheelEvent {
    float delta = 0;  // positive: away from the user (zoom in)
    glm::vec2 position{0.0f};
};

// A file dropped on the window (a desktop drag and drop), by its path.
struct DropEvent {
    std::string path;
};

struct KeyEvent {
    std::string name;  // "Escape", "Return", "Left Ctrl", letters as SDL names them
    bool down = true;
};

}  // namespace engine
