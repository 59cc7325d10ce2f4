#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class GamePlayController;
class Marbles;
class PartTheModel;
class RotateWithMouse;

// "Find the rest": the last marbles of a colour hide behind the model. The hint turns the
// model the shortest way until the nearest remaining marble of the selected colour faces the
// camera with nothing in front of it, then makes that marble pulse. A marble that no turn can
// show (enclosed by others) is coloured at once, so a part can always be finished by touch.
// It runs from the HUD's button, and by itself after a while without a coloured marble when
// few of the selected colour are left (a switch of the settings menu, kept in the save store).
// Lives on the session's object, so it runs only while a model is open.
class FindRestHint : public engine::Component {
public:
    // Seconds without a coloured marble before the hint comes by itself.
    static constexpr double kIdleSeconds = 6.0;
    // It comes by itself only while the selected colour has this many marbles left, or fewer.
    static constexpr int kAutoAtMost = 10;
    // The longest turn (half a revolution) takes this long; shorter ones take less.
    static constexpr float kTurnSeconds = 0.6f;
    static constexpr float kPulseSeconds = 2.4f;
    static constexpr float kPulsePeriod = 0.8f;
    // How much bigger the pulsing marble is drawn at the top of a beat.
    static constexpr float kPulseGrowth = 0.45f;
    // Enclosed marbles coloured at once by one hint, at most (each costs a full search).
    static constexpr int kMaxEnclosedPerHint = 32;

    engine::Handle<GamePlayController> session;
    // The model's turning: its target is the model, its pivot what the hint turns about.
    engine::Handle<game::RotateWithMouse> rotate;

    enum class Outcome { Nothing, Turned, ColouredDirectly };
    // The button: the hint at once, whatever the switch says.
    void OnClickBtnFindRest();
    // One hint: enclosed candidates are coloured, then the nearest one that can be seen is
    // turned to. Nothing while the session holds its input (a popup, a part dropping in).
    Outcome Hint();

    bool turning() const { return turning_; }
    // Id of the pulsing marble in the current part, or -1.
    int pulsingMarble() const { return pulsing_ ? pulseMarble_ : -1; }
    double idleSeconds() const { return idle_; }
    // The automatic hint is switched on.
    bool autoOn() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Signature {
        const void* part = nullptr;
        int number = -1;
        int quantity = -1;
        int uncoloured = -1;
        bool operator==(const Signature&) const = default;
    };
    bool Playable() const;
    Signature Now() const;
    void StartTurn(engine::GameObject& model, glm::quat turn, glm::vec3 pivot, float radians);
    void StepTurn(float dt);
    void StartPulse(PartTheModel& part, int marbleId);
    void StepPulse(float dt);
    void StopPulse();

    double idle_ = 0.0;
    Signature seen_;

    bool turning_ = false;
    engine::ObjectId turnModel_;
    glm::vec3 turnPivot_{0.0f};
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1, 0, 0, 0};
    glm::quat turn_{1, 0, 0, 0};
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1, 0, 0, 0};
    float turnElapsed_ = 0.0f;
    float turnSeconds_ = 0.0f;

    bool pulsing_ = false;
    engine::ObjectId pulsePart_;
    int pulseMarble_ = -1;
    float pulseElapsed_ = 0.0f;
};

}  // namespace game
