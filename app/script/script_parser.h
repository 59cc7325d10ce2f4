#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/script/script_command.h"

namespace app::script {

// Limits that keep one line from running for hours by a slip of the keyboard.
inline constexpr double kMaxSeconds = 3600;
inline constexpr int64_t kMaxFrames = 216000;  // an hour at 60 frames a second
inline constexpr int64_t kMaxClockSeconds = 10LL * 366 * 24 * 3600;
inline constexpr double kMinPinchScale = 0.1;
inline constexpr double kMaxPinchScale = 10;
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
// Longer lines are refused before the run; no script needs them.
inline constexpr size_t kMaxLineLength = 64 * 1024;

struct ParseError {
    int line = 0;
    std::string message;
};

struct ParseResult {
    Script script;
    std::vector<ParseError> errors;  // every bad line, in order
    bool ok() const { return errors.empty(); }
};

// Parses a whole script. One command per line; `#` at the start of a word begins a comment;
// words with spaces go in double quotes ("Canvas/Popup Win/Btn").
ParseResult ParseScript(std::string_view text);

// One line (for the table tests); `line` is only copied into the result.
ParseResult ParseLine(std::string_view text, int line = 1);

// The command names, for help and for "did you mean" messages.
const std::vector<std::string_view>& CommandNames();

}  // namespace app::script
