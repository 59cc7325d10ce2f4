#pragma once
#include <functional>

#include "engine/core/world.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFollow;
class GamePlayController;
class ModelController;

// How the session's model is shown: framed and at the starting field of view when it opens,
// turned back to its starting pose by the view reset, and brought round to face the player
// when it is won. Turns belong to the session: they stop with it.
class SessionView {
public:
    static constexpr float kResetSeconds = 1.0f;
    static constexpr float kDefaultFieldOfView = 60.0f;

    explicit SessionView(GamePlayController& session) : session_(session) {}

    // Fits the camera rig's offset to the whole model as it stands when finished.
    void FrameModel(ModelController& mc);
    // Fits the rig's offset to part `index` of the model, for a focus move to `focusY`: the
    // part as large as fits the free area between the HUD and the tray, in its middle.
    void FramePart(ModelController& mc, int index, float focusY);
    // Frames part `index` and moves the rig to it (the part just made current).
    void FocusPart(ModelController& mc, int index);
    // The view camera back at the starting field of view, at once.
    void StartingFieldOfView();
    // Turns the model back to its starting pose and the zoom to the starting field of view in
    // kResetSeconds, with colouring and turning held meanwhile; then runs `action`.
    void Reset(std::function<void()> action);
    // The model back at the centre of the turn, for the win.
    void CentreForWin();
    // The win view: turning held until the rig has moved to the model's middle, the pose and
    // the zoom reset.
    void ShowWin();

private:
    engine::Camera* RigCamera() const;
    // The rig with the free area the HUD has now.
    CameraFollow* MeasuredRig() const;
    void TweenFieldOfView(float to, float seconds);
    engine::World& world() const;

    GamePlayController& session_;
};

}  // namespace game
