#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/subsystem.h"

namespace engine {

// How an outside operation misbehaves when a fault is set on it.
enum class FaultMode { Fail, NeverAnswer, AnswerTwice, AnswerLate };

struct Fault {
    FaultMode mode = FaultMode::Fail;
    int code = 0;              // Fail: the error code handed to the caller
    std::string text;          // Fail: the error text
    double delaySeconds = 0;   // AnswerLate
    bool wallClock = false;    // AnswerLate: real seconds instead of game seconds
    int times = -1;            // operations it still affects; -1: until cleared
};

// Parses the one text form used by scripts, the settings file and tests:
//   fail [CODE [TEXT...]]   never   twice   late SECONDS [game|wall]
// each optionally followed by "times N". Nothing, with the reason, for anything else.
std::optional<Fault> ParseFault(std::string_view text, std::string* error);
std::string DescribeFault(const Fault& fault);

// Faults set on named outside operations ("remote_config.fetch", "analytics.upload", ...).
// A service or stand-in hands each answer through Deliver, on the main thread, and the fault
// set on the operation decides what the caller sees. Without a fault, the answer goes through
// at once.
class FaultInjector : public Subsystem {
public:
    using Answer = std::function<void()>;
    using Failure = std::function<void(int code, const std::string& text)>;

    using Subsystem::Subsystem;

    void Set(std::string operation, Fault fault);
    // "OPERATION MODE ARGS..." as a script writes it; "OPERATION off" clears.
    bool SetFromText(std::string_view line, std::string* error);
    void Clear(std::string_view operation);
    void ClearAll();
    const Fault* Find(std::string_view operation) const;

    // The fault the next call of `operation` suffers (one of its uses spent); nothing: none.
    std::optional<Fault> Take(std::string_view operation);

    // Hands `answer` (or `fail`) back as the fault on `operation` says: `answer` at once
    // without one, `fail(code, text)`, nothing at all, `answer` twice, or `answer` after the
    // delay on the game or wall clock. A delayed answer is dropped if the world goes first.
    void Deliver(std::string_view operation, Answer answer, Failure fail);

    // Every fault set and how often each operation has been hit, for the state dump.
    nlohmann::ordered_json State() const;

private:
    std::map<std::string, Fault, std::less<>> faults_;
    // How many calls each operation's faults have changed, kept after a fault is cleared.
    std::map<std::string, int, std::less<>> hits_;
};

}  // namespace engine
