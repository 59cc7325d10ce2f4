/*
 * Turns script gestures into pointer and key events fed to the host, running frames in between so
 * that the game gets to see each state. Every frame goes through RunFrames, which keeps the count.
 * Tap and Drag take input pixels, while Pinch lays out its fingers in canvas units and converts
 * them with ToPixels.
 */
#include "app/script/device.h"

#include <algorithm>
#include <cmath>

#include "app/script/script_host.h"
#include "engine/core/world.h"

namespace app::script {

namespace {
using Type = engine::PointerEvent::Type;
}

void Device::RunFrames(int64_t count) {
    // Quit is checked before each frame. A gesture cut short this way still feeds its remaining
    // events, so a finger that went down also goes up.
    for (int64_t i = 0; i < count && !host_.world().quitRequested(); ++i) {
        host_.Frame();
        ++framesRun_;
    }
}

// Rounds to the nearest frame: 0.5 s gives 30 and 0.005 s gives 0, which is why Tap and Pinch
// raise the result to at least 1.
int64_t Device::FramesFor(double seconds) { return int64_t(std::llround(seconds / kStep)); }

// The reference canvas fits the screen whole, scaled the same on both axes and centred, as
// the UI's canvases fit it.
glm::vec2 Device::ToPixels(glm::vec2 p) const {
    // The floor of one pixel keeps the scale above zero, since ToCanvas divides by it. On a
    // 1080x2400 canvas the scale is 1 and the offset (0, 240), so canvas point (0, 0) lands on
    // pixel (0, 2160).
    glm::vec2 size = glm::max(host_.canvasPixels(), glm::vec2(1.0f));
    float scale = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
    glm::vec2 offset = (size - glm::vec2(kReferenceWidth, kReferenceHeight) * scale) * 0.5f;
    return offset + glm::vec2(p.x, kReferenceHeight - p.y) * scale;
}

glm::vec2 Device::ToCanvas(glm::vec2 px) const {
    glm::vec2 size = glm::max(host_.canvasPixels(), glm::vec2(1.0f));
    float scale = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
    glm::vec2 offset = (size - glm::vec2(kReferenceWidth, kReferenceHeight) * scale) * 0.5f;
    glm::vec2 c = (px - offset) / scale;
    return {c.x, kReferenceHeight - c.y};
}

void Device::Pointer(Type type, int id, glm::vec2 pixels) {
    engine::PointerEvent e;
    e.type = type;
    e.id = id;
    e.position = pixels;
    host_.Feed(e);
}

void Device::Tap(glm::vec2 pixels, double holdSeconds) {
    Pointer(Type::Down, kPrimaryPointer, pixels);
    RunFrames(std::max<int64_t>(1, FramesFor(holdSeconds)));
    Pointer(Type::Up, kPrimaryPointer, pixels);
    RunFrames(1);
}

void Device::Drag(glm::vec2 from, glm::vec2 to, int64_t moveFrames, int64_t stillFrames) {
    moveFrames = std::max<int64_t>(1, moveFrames);
    Pointer(Type::Down, kPrimaryPointer, from);
    RunFrames(1);
    for (int64_t i = 1; i <= moveFrames; ++i) {
        // Counting from 1 makes the last move land on `to`: with 4 move frames the finger is at
        // 25, 50, 75 and 100 percent of the way.
        Pointer(Type::Move, kPrimaryPointer, from + (to - from) * float(double(i) / double(moveFrames)));
        RunFrames(1);
    }
    RunFrames(stillFrames);
    Pointer(Type::Up, kPrimaryPointer, to);
    RunFrames(1);
}

void Device::Pinch(double scale, double seconds) {
    // Two fingers on a horizontal line through the middle, the wider span being
    // kPinchMaxSpan, so both stay on the screen for any allowed scale.
    const glm::vec2 centre{kReferenceWidth * 0.5f, kReferenceHeight * 0.5f};
    // The scale must be above zero. A scale of 2 spreads the fingers from 500 to 1000 units, and
    // 0.5 closes them from 1000 to 500.
    float startSpan = scale >= 1 ? float(kPinchMaxSpan / scale) : kPinchMaxSpan;
    float endSpan = float(startSpan * scale);
    auto place = [&](float span, float side) { return ToPixels(centre + glm::vec2(side * span * 0.5f, 0.0f)); };
    Pointer(Type::Down, kPinchFingerA, place(startSpan, -1));
    Pointer(Type::Down, kPinchFingerB, place(startSpan, 1));
    RunFrames(1);
    int64_t steps = std::max<int64_t>(1, FramesFor(seconds));
    for (int64_t i = 1; i <= steps; ++i) {
        float span = startSpan + (endSpan - startSpan) * float(double(i) / double(steps));
        Pointer(Type::Move, kPinchFingerA, place(span, -1));
        Pointer(Type::Move, kPinchFingerB, place(span, 1));
        RunFrames(1);
    }
    Pointer(Type::Up, kPinchFingerA, place(endSpan, -1));
    Pointer(Type::Up, kPinchFingerB, place(endSpan, 1));
    RunFrames(1);
}

void Device::Key(const std::string& name) {
    host_.Feed(engine::KeyEvent{name, true});
    RunFrames(1);
    host_.Feed(engine::KeyEvent{name, false});
    RunFrames(1);
}

}  // namespace app::script
