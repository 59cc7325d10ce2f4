#pragma once
#include <string>

namespace app::script {

// Exit codes of a script run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;       // the program could not do its job (a file not written)
inline constexpr int kExitBadScript = 2;     // the script asks for what does not exist
inline constexpr int kExitExpectFailed = 3;  // the game is not in the state the script expects

// Stops a run at the line being played, with its exit code and what went wrong.
struct ScriptFailure {
    int exitCode = kExitFailure;
    std::string message;
};

}  // namespace app::script
