#pragma once
#include <vector>

#include "app/script/script_command.h"
#include "app/script/script_parser.h"

namespace app::script {

// What can be known wrong about a script before it runs, so that such a script never
// starts the game (and never touches its stores): a screenshot without a window, an output
// file in a folder that does not exist.
std::vector<ParseError> CheckBeforeRun(const Script& script, bool windowed);

}  // namespace app::script
