#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/input_events.h"

namespace app::script {

class ScriptHost;

// The phone a script plays on: frames at the fixed step, fingers and keys fed to the game's
// input, and the mapping from the reference canvas (1080x1920, origin top left, y down, as a
// screenshot reads) to input pixels (origin bottom left, y up).
class Device {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    // The two fingers of a pinch stay this far apart at most (canvas units), across the middle.
    static constexpr float kPinchMaxSpan = 1000;
    // Single-finger gestures use the primary pointer; a pinch has two fingers of its own.
    static constexpr int kPrimaryPointer = 0;
    static constexpr int kPinchFingerA = 1;
    static constexpr int kPinchFingerB = 2;

    explicit Device(ScriptHost& host) : host_(host) {}

    ScriptHost& host() const { return host_; }
    // Runs frames; stops early when the game asks to quit.
    void RunFrames(int64_t count);
    int64_t framesRun() const { return framesRun_; }
    static int64_t FramesFor(double seconds);

    glm::vec2 ToPixels(glm::vec2 canvasPoint) const;
    glm::vec2 ToCanvas(glm::vec2 pixels) const;

    // Down, held for `holdSeconds` (at least a frame), up, one frame.
    void Tap(glm::vec2 pixels, double holdSeconds);
    // Down, a move every frame for `moveFrames` frames in a straight line, held still for
    // `stillFrames`, up, one frame.
    void Drag(glm::vec2 fromPixels, glm::vec2 toPixels, int64_t moveFrames, int64_t stillFrames = 0);
    // Two fingers whose span changes by `scale` over `seconds`.
    void Pinch(double scale, double seconds);
    void Key(const std::string& name);

private:
    void Pointer(engine::PointerEvent::Type type, int id, glm::vec2 pixels);

    ScriptHost& host_;
    int64_t framesRun_ = 0;
};

}  // namespace app::script
