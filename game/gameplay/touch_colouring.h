#pragma once
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace game {

class GamePlayController;
class Marbles;
class PartTheModel;

// Colouring by touch for one play session, all within the selected colour of the current part:
// the marble under a held finger, frame after frame; a tap's marble (the one under the finger,
// else the one just beside it, else the next of the colour in the part's order); and the fill
// steps a held finger or auto-fill mode runs. The flags it follows (`isAutoFill`, `isVibration`,
// `isPause`, ...) stay the session's, where the rest of the game reads and sets them.
class TouchColouring {
public:
    static constexpr float kRayLength = 100.0f;
    static constexpr float kDefaultTimeDelayFill = 0.025f;

    explicit TouchColouring(GamePlayController& session) : session_(session) {}

    // One frame: colours the marble under the pressed primary pointer, or starts a fill step
    // (which does nothing unless a hold or auto-fill armed it).
    void Frame();
    // A tap released at `screenPoint` whose press began when `claimsAtDown` marbles had been
    // claimed by touch. Unless that press already coloured under the finger, colours the marble
    // just beside the tap or starts a fill step owned by `owner`.
    void Tap(engine::Component& owner, glm::vec2 screenPoint, int claimsAtDown);
    // A tap at `screenPoint` that coloured nothing under the finger: colours the marble of the
    // selected colour it just missed, when forgiving taps are on. True when it coloured one.
    bool ColourNearTap(glm::vec2 screenPoint);
    // One fill step: claims the next uncoloured marble of the selected colour, then waits.
    engine::Routine FillStep(bool isClick);
    // A finger held still for the hold time arms the fill steps.
    void ArmHold();
    // A finger that started turning the model is not holding: nothing stays armed.
    void EndHold();

    // Marbles claimed by a finger on them (not by fill steps) since the session was created.
    int Claims() const { return claims_; }
    // A finger claimed this marble of the current part: it is coloured by a falling marble.
    void ClaimByTouch(PartTheModel& part, Marbles& marble);

private:
    static engine::Routine FillStepRoutine(engine::Handle<GamePlayController> session, bool isClick);
    void PlayTouchHaptic();
    bool MayColour() const;
    engine::Camera* ViewCamera() const;
    engine::World& world() const;

    GamePlayController& session_;
    int claims_ = 0;
};

}  // namespace game
