/*
 * Turns presses into claimed marbles. Frame casts a ray and claims the uncoloured marble it hits
 * if that belongs to the current part and the selected colour; where the ray misses, an armed
 * isAutoFill starts a fill step, which takes the bucket's next marble. Tap handles a release and
 * compares claims_ to tell whether the press already coloured something. Each route ends in
 * UnOnClickMarble followed by InitMaskColor, but only touch claims raise claims_.
 */
#include "game/gameplay/touch_colouring.h"

#include <optional>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/forgiving_tap.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/services.h"
#include "game/view/camera_follow.h"

namespace game {

engine::World& TouchColouring::world() const { return session_.world(); }

bool TouchColouring::MayColour() const {
    ModelController* mc = session_.model.Get();
    return !session_.isPause && mc && !mc->isDone && !session_.isPopupNext;
}

engine::Camera* TouchColouring::ViewCamera() const {
    auto* rig = session_._cameraFollow.Get();
    return rig && rig->Camera.Get() ? rig->Camera.Get() : engine::Camera::main();
}

void TouchColouring::Frame() {
    if (auto* home = session_.PopupChooseModelController.Get(); home && home->IsSelectionShowing()) return;
    if (!MayColour() || session_.isTest()) return;
    if (!Services::Of(world()).ads().CheckInternet()) return;

    if (!SessionInput::PrimaryPressed(world())) {
        // Rearms the haptic, so the next touch can give its one pulse.
        session_.isVibration = true;
        // Lifting the finger ends a hold: nothing stays armed for the next press.
        session_.isAutoFill = false;
        return;
    }
    // A press that began on a HUD control is the control's, not the model's.
    if (auto* area = session_.InputController.Get(); area && !area->IsPressed()) return;

    std::optional<engine::RaycastHit> hit;
    if (engine::Camera* cam = ViewCamera()) {
        engine::Ray ray = cam->ScreenPointToRay(SessionInput::PointerPosition(world()));
        hit = world().Get<engine::Physics>().Raycast(ray, kRayLength, session_.mask);
    }
    if (!hit || SessionInput::TouchCount(world()) != 1) {
        if (session_.isAutoFill) session_.StartRoutine(FillStep(false));
        return;
    }
    MarbleHit mh = FindMarble(world(), *hit);
    ItemColorBucket* bucket = session_.SelectedBucket();
    // Only the current part is coloured: a marble of another part with the same id must
    // never be claimed in its place.
    if (!mh.marble || mh.part != session_.CurrentPart() || mh.marble->isFillColor || !bucket ||
        mh.marble->Number != bucket->Number)
        return;
    PlayTouchHaptic();
    ClaimByTouch(*mh.part, *mh.marble);
}

void TouchColouring::PlayTouchHaptic() {
    // One haptic per touch, however many marbles the finger crosses.
    if (!session_.isVibration) return;
    if (SessionFeedback& fb = Services::Of(world()).feedback(); fb.isVibrationOn()) {
        // Spent only when a pulse is played; with haptics off the flag stays set, so turning them
        // on during a touch still gives one.
        session_.isVibration = false;
        fb.PlayHaptic(HapticPreset::MediumImpact);
    }
}

void TouchColouring::ClaimByTouch(PartTheModel& part, Marbles& marble) {
    part.UnOnClickMarble(marble.Id);
    ++claims_;
    session_.InitMaskColor(part, marble);
}

// Say claims_ was 7 at the press and Frame then claimed one marble: 8 differs from 7, so the
// release adds nothing.
void TouchColouring::Tap(engine::Component& owner, glm::vec2 screenPoint, int claimsAtDown) {
    // A tap that coloured the marble under the finger has done its work.
    if (claims_ != claimsAtDown) return;
    // A tap just beside a marble of the colour counts as one on it.
    if (ColourNearTap(screenPoint)) return;
    owner.StartRoutine(FillStep(true));
}

bool TouchColouring::ColourNearTap(glm::vec2 screenPoint) {
    if (!MayColour()) return false;
    if (!world().Get<engine::SaveStore>().Load<bool>(SaveKeys::ForgivingTaps, SaveDefaults::ForgivingTaps)) return false;
    PartTheModel* part = session_.CurrentPart();
    ItemColorBucket* bucket = session_.SelectedBucket();
    engine::Camera* cam = ViewCamera();
    if (!part || !bucket || !cam) return false;
    // The tap radius grows with pixelScale; a world without an Input uses 1, which leaves kRadius
    // as it is.
    const float pixelScale = world().Has<engine::Input>() ? world().Get<engine::Input>().pixelScale() : 1.0f;
    Marbles* marble = ForgivingTap::Pick(world(), *cam, *part, bucket->Number, screenPoint,
                                         ForgivingTap::kRadius * pixelScale, session_.mask, kRayLength);
    if (!marble) return false;
    ClaimByTouch(*part, *marble);
    return true;
}

engine::Routine TouchColouring::FillStep(bool isClick) {
    return FillStepRoutine(engine::Handle<GamePlayController>(&session_), isClick);
}

// Static and given a handle by value, because the coroutine resumes after a wait that the session
// may not outlive; it keeps no reference to this object.
engine::Routine TouchColouring::FillStepRoutine(engine::Handle<GamePlayController> session, bool isClick) {
    GamePlayController* s = session.Get();
    if (!s) co_return;
    // A tap's step runs unarmed; one started by Frame needs the flag still set when it gets here.
    if (!s->isAutoFill && !isClick) co_return;
    // Cleared before the wait, so Frame does not start another step on every frame meanwhile,
    // unless ArmHold sets it again.
    s->isAutoFill = false;
    PartTheModel* part = s->CurrentPart();
    ItemColorBucket* bucket = s->SelectedBucket();
    if (!part || !bucket || part->quantityMarblesUncolor <= 0) co_return;
    Marbles* marble = bucket->NextUnclaimed(*part);
    if (!marble) co_return;
    part->UnOnClickMarble(marble->Id);
    s->InitMaskColor(*part, *marble);
    // Outside test mode this is 0.025 s, so the steps of a steady hold come at most about 40 times
    // a second.
    const double wait = s->isTest() ? s->timeDelayFill : kDefaultTimeDelayFill;
    co_await engine::WaitSeconds{wait};
    s = session.Get();
    if (!s) co_return;
    // Rearming lets Frame start the next step of a hold. Outside test mode a tap's step leaves the
    // flag alone, so one tap fills one marble.
    if ((s->IsFingerOnScreen() && !isClick) || s->isTest()) s->isAutoFill = true;
}

void TouchColouring::ArmHold() {
    if (SessionInput::TouchCount(world()) == 1 || session_.isTest()) session_.isAutoFill = true;
}

void TouchColouring::EndHold() {
    // Test mode stays armed, since its filling does not depend on a held finger.
    if (!session_.isTest()) session_.isAutoFill = false;
}

}  // namespace game
