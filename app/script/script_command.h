#pragma once
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/script/json_path.h"
#include "app/script/expectation.h"

namespace app::script {

// Points are in the 1080x1920 reference canvas, origin at the top left, y down: the way a
// person reads a screenshot.
struct Wait { double seconds = 0; };
struct Frames { int64_t count = 0; };
struct Tap { glm::vec2 at{0.0f}; };
struct Hold { glm::vec2 at{0.0f}; double seconds = 0; };
struct Drag { glm::vec2 from{0.0f}; glm::vec2 to{0.0f}; double seconds = 0; };
struct Pinch { double scale = 1; double seconds = 0; };
struct Press { std::string path; };
struct TapMarble {};
struct Open { std::string category; std::string model; };
struct Key { std::string name; };
struct Focus { bool on = true; };
struct Pause { bool on = false; };
struct ClockAdvance { int64_t seconds = 0; };
struct Network { bool on = true; };
// "OPERATION MODE ARGS..." or "OPERATION off", as the fault injector reads it.
struct Inject { std::string fault; };
struct Dump { std::string file; };
struct Screenshot { std::string file; };
struct Expect { JsonPath path; Expectation expectation; };
struct Quit {};

using Action = std::variant<Wait, Frames, Tap, Hold, Drag, Pinch, Press, TapMarble, Open, Key,
                            Focus, Pause, ClockAdvance, Network, Inject, Dump, Screenshot, Expect, Quit>;

struct Command {
    int line = 0;        // 1-based line in the script
    std::string source;  // the line as written, for messages
    Action action;
};

using Script = std::vector<Command>;

}  // namespace app::script
