#pragma once
#include <cstddef>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/script/device.h"
#include "app/script/script_command.h"
#include "app/script/script_failure.h"
#include "app/script/script_host.h"

namespace engine {
class LogCapture;
}  // namespace engine

namespace app::script {

struct RunOutcome {
    int exitCode = kExitOk;
    int line = 0;  // the line that stopped the run, 0 when it ran to the end
    std::string message;
};

// Plays a parsed script against a host, one command after another, between frames.
class ScriptRunner {
public:
    // The last `kLogLines` lines of `log` go into every dump; it may be null.
    static constexpr size_t kLogLines = 50;
    // An open taps at most this many buttons (back, category, tile...) before it gives up.
    static constexpr int kMaxOpenTaps = 8;
    // Frames an open waits after a tap for the screen to change, and at least before the
    // next tap (a quarter second).
    static constexpr int kSettleFrames = 60;
    static constexpr int kTapPauseFrames = 15;

    ScriptRunner(ScriptHost& host, const engine::LogCapture* log) : host_(host), device_(host), log_(log) {}

    RunOutcome Run(const Script& script);

    // What `dump` writes and `expect` reads.
    nlohmann::ordered_json Dump();

    // Reference canvas point (top left origin) to input pixels (bottom left origin), and back.
    glm::vec2 ToPixels(glm::vec2 canvasPoint) const { return device_.ToPixels(canvasPoint); }
    glm::vec2 ToCanvas(glm::vec2 pixels) const { return device_.ToCanvas(pixels); }

private:
    void Execute(const Command& command);
    void DoTapMarble();
    void DoOpen(const Open& open);
    void DoPress(const std::string& path);
    void DoDump(const std::string& file);
    void DoExpect(const Expect& expect);
    void DoScreenshot(const std::string& file);

    ScriptHost& host_;
    Device device_;
    const engine::LogCapture* log_;
    bool hasFocus_ = true;
    bool paused_ = false;
};

}  // namespace app::script
