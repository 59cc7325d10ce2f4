#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/script/script_command.h"
#include "app/script/script_host.h"

namespace engine {
class GameObject;
class LogCapture;
}  // namespace engine

namespace app::script {

// Exit codes of a script run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;    // the program could not do its job (a file not written)
inline constexpr int kExitBadScript = 2;  // the script asks for what does not exist
inline constexpr int kExitExpectFailed = 3;  // the game is not in the state the script expects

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
    // The two fingers of a pinch stay this far apart at most, centred on the canvas.
    static constexpr float kPinchMaxSpan = 1000;
    // An open taps at most this many buttons (back, category, tile...) before it gives up.
    static constexpr int kMaxOpenTaps = 8;
    // Frames an open waits after a tap for the screen to change.
    static constexpr int kSettleFrames = 60;
    // Drags that may bring a control of a list into view.
    static constexpr int kMaxScrollDrags = 30;
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    ScriptRunner(ScriptHost& host, const engine::LogCapture* log) : host_(host), log_(log) {}

    RunOutcome Run(const Script& script);

    // What `dump` writes and `expect` reads.
    nlohmann::ordered_json Dump();

    // Reference canvas point (top left origin) to input pixels (bottom left origin).
    glm::vec2 ToPixels(glm::vec2 canvasPoint) const;
    // And back, for messages.
    glm::vec2 ToCanvas(glm::vec2 pixels) const;

private:
    struct Failure {
        int exitCode;
        std::string message;
    };

    void Execute(const Command& command);
    void RunFrames(int64_t count);
    static int64_t FramesFor(double seconds);
    void Pointer(engine::PointerEvent::Type type, int id, glm::vec2 canvasPoint);
    void PointerAtPixels(engine::PointerEvent::Type type, int id, glm::vec2 pixels);
    void DoTap(glm::vec2 at, double holdSeconds);
    void DoTapAtPixels(glm::vec2 pixels, double holdSeconds);
    void DoDrag(glm::vec2 from, glm::vec2 to, double seconds);
    void DoPinch(double scale, double seconds);
    void DoKey(const std::string& name);
    void DoTapMarble();
    void DoOpen(const Open& open);
    void DoPress(const std::string& path);
    // Taps a shown, interactable button at its centre, scrolling its list to it first.
    void PressObject(engine::GameObject& go, const std::string& label);
    void ScrollIntoView(engine::GameObject& go, const std::string& label);
    // A finger pressed at `from`, moved to `to` over `frames` frames, held still, lifted.
    void DragAtPixels(glm::vec2 from, glm::vec2 to, int64_t frames, int64_t stillFrames);
    void DoDump(const std::string& file);
    void DoExpect(const Expect& expect);
    void DoScreenshot(const std::string& file);

    ScriptHost& host_;
    const engine::LogCapture* log_;
    bool hasFocus_ = true;
    bool paused_ = false;
    int64_t framesRun_ = 0;
};

}  // namespace app::script
