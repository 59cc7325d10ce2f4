#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.h"
#include "engine/input/input_events.h"
#include "engine/input/touch.h"

namespace engine {

// Touch, mouse and key state for one frame. Backends, scripts and tests all Feed the same
// events; at the start of each frame (PreUpdate) the events that arrived since the last
// frame become that frame's state. An event fed between frames is seen by the next frame.
//
// - The mouse is finger 0; touch-screen fingers have their own ids. Touches are listed
//   oldest first; a touch is still listed in the frame it ends (phase Ended/Canceled).
// - A press and release that arrive in one frame still give a Began frame and then an
//   Ended frame, so a quick tap is never lost.
// - The mouse button (button 0) stands for the primary pointer: pressed while any real
//   finger is down, "down" in the frame the first goes down, "up" in the frame the last
//   lifts; mousePosition follows the oldest finger down.
// - On a desktop the wheel and ctrl+drag stand for a two-finger pinch: they add synthetic
//   touches (marked `synthetic`) that move apart or together around the pointer.
class Input : public Subsystem {
public:
    explicit Input(World& world);

    // Pointer ids are 0 (the mouse) or positive; events with other ids or with a non-finite
    // position are dropped.
    void Feed(const PointerEvent& e);
    void Feed(const WheelEvent& e);
    void Feed(const KeyEvent& e);
    // Empty paths are dropped.
    void Feed(const DropEvent& e);
    // Lifts everything at once (focus lost, a window that went away): touches end as
    // Canceled next frame and held keys are released.
    void CancelAll();

    // Pixel size of the view that positions refer to; axes are scaled by it so a finger
    // movement turns the same amount at any window size.
    void SetScreenSize(int width, int height);
    glm::vec2 screenSize() const { return screenSize_; }
    // Pixels per reference-canvas unit (the canvas is 1080 units wide).
    float pixelScale() const;

    void PreUpdate() override;

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(size_t(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    // Real fingers only (no pinch stand-ins).
    int realTouchCount() const;

    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Wheel movement this frame (y: positive away from the user), and where the pointer was.
    glm::vec2 mouseScrollDelta() const { return scrollDelta_; }
    glm::vec2 scrollPosition() const { return wheelCenter_; }
    // Id of the finger the mouse button follows (listed until the frame it lifts), else -1.
    int primaryFingerId() const { return primaryId_; }

    // "Mouse X", "Mouse Y": the primary pointer's movement this frame in axis units
    // (reference pixels times `axisSensitivity`); "Mouse ScrollWheel": the wheel times 0.1.
    // Unknown names read 0.
    float GetAxis(std::string_view name) const;
    float axisSensitivity = 0.1f;

    // Keys by the backend's names ("Escape", "Return", "A", "Left Ctrl"), case-insensitive.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // Files dropped on the window this frame, in the order they came.
    const std::vector<std::string>& droppedFiles() const { return dropped_; }

    // Desktop pinch stand-ins; on by default.
    bool pinchEmulation = true;
    // Reference pixels the two wheel fingers move apart per wheel step.
    float wheelPinchStep = 12.0f;

    static constexpr int kMirrorFingerId = -100;  // ctrl+drag's second finger
    static constexpr int kWheelFingerA = -101;
    static constexpr int kWheelFingerB = -102;

private:
    struct Pending {
        enum class Kind { Pointer, Wheel, Key } kind;
        PointerEvent pointer;
        WheelEvent wheel;
        KeyEvent key;
    };
    Touch* Find(int fingerId);
    // Applies one event to this frame; false when it must wait for the next frame.
    bool ApplyPointer(const PointerEvent& e);
    bool ApplyKey(const KeyEvent& e);
    void UpdateMirror();
    void UpdateWheelPinch();
    void UpdatePrimary(bool hadRealDown);
    bool CtrlHeld() const;
    static std::string Lower(std::string_view s);

    std::vector<Pending> queue_;
    std::vector<Touch> touches_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};

    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scrollDelta_{0.0f};
    int primaryId_ = -1;

    std::unordered_set<std::string> held_, down_, up_;
    std::vector<std::string> pendingDrops_, dropped_;

    // ctrl+drag
    glm::vec2 mirrorCenter_{0.0f};
    // wheel pinch
    float pendingWheel_ = 0;
    glm::vec2 wheelCenter_{0.0f};
    int wheelIdleFrames_ = 0;
};

}  // namespace engine
