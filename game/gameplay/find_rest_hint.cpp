/*
 * Helps the player find the remaining marbles of the selected colour, on a button press or after a
 * spell without progress. Hint tries the candidates, nearest to facing the eye first, and asks
 * FindRevealTurn for a rotation that brings one into view and within reach of a tap. If there is
 * one, the model turns and the marble pulses; if not, the marble is claimed as if touched. Update
 * advances the turn and the pulse each frame and runs the idle clock, which Now's snapshot of
 * part, colour and counts restarts on a change.
 */
#include "game/gameplay/find_rest_hint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "engine/ui/tap_reach.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/gameplay/reveal_turn.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/view/camera_follow.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
// Even a small turn takes this share of the longest, so the eye can follow it.
constexpr float kShortestTurnShare = 0.35f;

engine::Camera* ViewCamera(GamePlayController& s) {
    CameraFollow* rig = s._cameraFollow.Get();
    return rig && rig->Camera.Get() ? rig->Camera.Get() : engine::Camera::main();
}

RevealView ViewOf(const engine::Camera& cam) {
    const engine::Transform& t = cam.transform();
    // The view takes the tangent of half the field of view: 60 degrees gives tan(30), about 0.577.
    return {t.position(), t.forward(), t.up(), std::tan(glm::radians(cam.fieldOfView) * 0.5f), cam.aspect()};
}

struct Candidate {
    float facing;  // 1: straight towards the eye from the pivot, -1: straight away
    Marbles* marble;
    glm::vec3 centre;
};

// The part's remaining marbles of colour `number`, those that face the eye first.
std::vector<Candidate> Candidates(PartTheModel& part, int number, glm::vec3 pivot, glm::vec3 eye) {
    const glm::vec3 toEye = eye - pivot;
    // With the eye on the pivot there is no direction to normalise, so a fixed one stands in.
    const glm::vec3 home = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : glm::vec3(0, 0, -1);
    std::vector<Candidate> list;
    for (Marbles& m : part.MarblesList) {
        if (m.isFillColor || m.Number != number) continue;
        const glm::vec3 centre = part.transform().TransformPoint(m.localPosition());
        const glm::vec3 radial = centre - pivot;
        const float l = glm::length(radial);
        // The dot product of two unit vectors is the cosine of the angle between them. A marble on
        // the pivot has no direction and gets 1, which sorts it with the best.
        list.push_back({l > 1e-6f ? glm::dot(radial / l, home) : 1.0f, &m, centre});
    }
    // Stable, so marbles that face the eye equally keep the part's own order.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.facing > b.facing; });
    return list;
}

}  // namespace

void FindRestHint::OnEnable() {
    idle_ = 0.0;
    seen_ = {};
}

void FindRestHint::OnDisable() {
    // Without this the marble would stay at whatever size and colour the last beat left it.
    StopPulse();
    turning_ = false;
}

bool FindRestHint::autoOn() const {
    return world().Get<engine::SaveStore>().Load<bool>(SaveKeys::FindRestHint, SaveDefaults::FindRestHint);
}

// True also guarantees that the session, current part and selected bucket exist; Update and Hint
// use them afterwards without another check.
bool FindRestHint::Playable() const {
    GamePlayController* s = session.Get();
    if (!s) return false;
    ModelController* mc = s->model.Get();
    if (!mc || mc->isDone || s->isPause || s->isPopupNext) return false;
    if (auto* home = s->PopupChooseModelController.Get(); home && home->IsSelectionShowing()) return false;
    ItemColorBucket* bucket = s->SelectedBucket();
    return s->CurrentPart() && bucket && bucket->Quantity > 0;
}

FindRestHint::Signature FindRestHint::Now() const {
    Signature sig;
    GamePlayController* s = session.Get();
    if (!s) return sig;
    if (PartTheModel* part = s->CurrentPart()) {
        sig.part = part;
        sig.uncoloured = part->quantityMarblesUncolor;
    }
    if (ItemColorBucket* bucket = s->SelectedBucket()) {
        sig.number = bucket->Number;
        sig.quantity = bucket->Quantity;
    }
    return sig;
}

void FindRestHint::Update() {
    const float dt = clock().deltaTime();
    // Stepped before the early returns below, so a running turn or pulse goes on while the idle
    // clock is held at zero.
    if (turning_) StepTurn(dt);
    if (pulsing_) StepPulse(dt);

    // The clock counts only while the player could colour; any marble thrown starts it again.
    const Signature now = Now();
    if (!(now == seen_) || !Playable()) {
        seen_ = now;
        idle_ = 0.0;
        return;
    }
    // Waiting too long under a finger does not reset the clock, so the hint can come on the first
    // frame after the finger lifts.
    idle_ += dt;
    if (idle_ < kIdleSeconds || turning_) return;
    GamePlayController* s = session.Get();
    // Never while a finger is down: the player is turning or colouring.
    if (s->isTest() || s->IsFingerOnScreen() || now.quantity > kAutoAtMost || !autoOn()) return;
    idle_ = 0.0;
    Hint();
}

void FindRestHint::OnClickBtnFindRest() { Hint(); }

FindRestHint::Outcome FindRestHint::Hint() {
    if (!Playable()) return Outcome::Nothing;
    GamePlayController& s = *session.Get();
    PartTheModel& part = *s.CurrentPart();
    const int number = s.SelectedBucket()->Number;
    engine::Camera* cam = ViewCamera(s);
    engine::GameObject* model = world().Resolve(s.transformModel);
    if (!cam || !model || !world().Has<engine::Physics>()) return Outcome::Nothing;
    engine::GameObject* pivotGo = rotate.Get() ? world().Resolve(rotate.Get()->objectCenter) : nullptr;
    // The turn goes about the same centre the rotate control uses, or about the model's own
    // position when there is none.
    const glm::vec3 pivot = pivotGo ? pivotGo->transform().position() : model->transform().position();
    const RevealView view = ViewOf(*cam);
    const engine::Physics& physics = world().Get<engine::Physics>();
    // The marble must end where a tap reaches it: not under the bucket bar or a button.
    const InputController* area = s.InputController.Get();
    // A spot counts as reachable when a click at its screen position would go to the input area
    // itself. Without an input controller every spot counts.
    const RevealReach reach = [this, cam, area](glm::vec3 at) {
        if (!area) return true;
        return engine::ClickTakerAt(world(), glm::vec2(cam->WorldToScreenPoint(at))) == &area->gameObject();
    };
    idle_ = 0.0;

    int enclosed = 0;
    for (const Candidate& c : Candidates(part, number, pivot, view.eye)) {
        // The list was made before the loop, so a marble claimed since then is passed over.
        if (c.marble->isFillColor) continue;
        const RevealTarget target{part.gameObject().id(), c.marble->Id, c.centre};
        if (auto turn = FindRevealTurn(physics, view, pivot, target, s.mask, GamePlayController::kRayLength, reach)) {
            // The old pulse must end first: StartPulse overwrites which marble is pulsing, and the
            // former one would never get its look back.
            StopPulse();
            StartTurn(*model, turn->rotation, pivot, turn->radians);
            StartPulse(part, c.marble->Id);
            return Outcome::Turned;
        }
        // No side shows it: coloured as if touched, so the part can still be finished.
        s.touchColouring().ClaimByTouch(part, *c.marble);
        // Stops at the limit per hint, or sooner when the claims have left nothing to play, such
        // as an empty bucket.
        if (++enclosed >= kMaxEnclosedPerHint || !Playable()) break;
    }
    return enclosed > 0 ? Outcome::ColouredDirectly : Outcome::Nothing;
}

void FindRestHint::StartTurn(engine::GameObject& model, glm::quat turn, glm::vec3 pivot, float radians) {
    // A marble already in view needs next to no turn, so the model stays still and only the pulse
    // shows.
    turning_ = radians > 1e-3f;
    if (!turning_) return;
    turnModel_ = model.id();
    turnPivot_ = pivot;
    startPosition_ = lastPosition_ = model.transform().position();
    startRotation_ = lastRotation_ = model.transform().rotation();
    turn_ = turn;
    turnElapsed_ = 0.0f;
    // The time grows with the angle: a half turn takes all of kTurnSeconds, a quarter turn half of
    // it, and 0.1 radians the minimum share of 0.35.
    turnSeconds_ = kTurnSeconds * std::clamp(radians / kPi, kShortestTurnShare, 1.0f);
}

void FindRestHint::StepTurn(float dt) {
    engine::GameObject* go = world().Resolve(turnModel_);
    if (!go) {
        turning_ = false;
        return;
    }
    // The pose is compared with the one this turn last set. A quaternion and its negative are the
    // same rotation, hence the absolute value of the dot product.
    engine::Transform& t = go->transform();
    // Someone else moved the model (the player's finger, the view reset): theirs wins.
    if (glm::length(t.position() - lastPosition_) > 1e-4f || std::fabs(glm::dot(t.rotation(), lastRotation_)) < 0.99999f) {
        turning_ = false;
        return;
    }
    turnElapsed_ += dt;
    const float k = std::min(1.0f, turnElapsed_ / turnSeconds_);
    // Fast at first, then slowing: halfway through the time, three quarters of the turn is done.
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);
    // The pose is worked out from the start pose each frame, not from the last one, so rounding
    // errors do not add up. The offset from the pivot is turned along with the model, which keeps
    // the pivot in place.
    const glm::quat q = glm::slerp(glm::quat(1, 0, 0, 0), turn_, eased);
    t.SetPosition(turnPivot_ + q * (startPosition_ - turnPivot_));
    t.SetRotation(glm::normalize(q * startRotation_));
    // Read back after setting, so any difference found next frame comes from another mover and not
    // from rounding here.
    lastPosition_ = t.position();
    lastRotation_ = t.rotation();
    if (k >= 1.0f) turning_ = false;
}

void FindRestHint::StartPulse(PartTheModel& part, int marbleId) {
    pulsing_ = true;
    pulsePart_ = part.gameObject().id();
    pulseMarble_ = marbleId;
    pulseElapsed_ = 0.0f;
}

void FindRestHint::StepPulse(float dt) {
    engine::GameObject* go = world().Resolve(pulsePart_);
    PartTheModel* part = go ? go->GetComponent<PartTheModel>() : nullptr;
    GamePlayController* s = session.Get();
    Marbles* marble = part ? part->MarbleAt(pulseMarble_) : nullptr;
    ItemColorBucket* bucket = s ? s->SelectedBucket() : nullptr;
    pulseElapsed_ += dt;
    // A claimed marble has been found, another colour chosen: the pulse has done its work.
    if (!marble || marble->isFillColor || !bucket || s->CurrentPart() != part || bucket->Number != marble->Number ||
        pulseElapsed_ >= kPulseSeconds) {
        StopPulse();
        return;
    }
    const float beat = std::sin(kPi * pulseElapsed_ / kPulsePeriod);
    // The squared sine rises and falls once per kPulsePeriod: size 1 at the start, 1 +
    // kPulseGrowth at half the period, 1 again at its end. It is above 0.5 from a quarter to three
    // quarters of the period, so the two looks share the time equally.
    marble->SetLookScale(1.0f + kPulseGrowth * beat * beat);
    // At the top of each beat it shows the colour it is waiting for; between beats a dark
    // colour flashes light, as its still-to-colour look is too near its colour to blink.
    if (beat * beat > 0.5f) {
        marble->PreviewColor();
    } else {
        marble->FlashColor();
    }
}

void FindRestHint::StopPulse() {
    if (!pulsing_) return;
    // Cleared even when the part or marble is gone, so Update stops stepping a pulse that has no
    // target.
    pulsing_ = false;
    engine::GameObject* go = world().Resolve(pulsePart_);
    PartTheModel* part = go ? go->GetComponent<PartTheModel>() : nullptr;
    Marbles* marble = part ? part->MarbleAt(pulseMarble_) : nullptr;
    if (!marble) return;
    marble->SetLookScale(1.0f);
    GamePlayController* s = session.Get();
    ItemColorBucket* bucket = s ? s->SelectedBucket() : nullptr;
    if (bucket && bucket->Number == marble->Number) {
        // The marble goes back to the look that fits the present choice: highlighted if its colour
        // is still selected, plain if the player has moved to another.
        marble->ChangeColorChoose();
    } else {
        marble->ChangeColorDefault();
    }
}

}  // namespace game
