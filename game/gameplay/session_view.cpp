/*
 * Moves the camera rig, the model's pose and the zoom as a model opens, changes part, is reset or
 * is won. Framing goes through MeasuredRig, so the rig has the HUD's current free area before an
 * offset is fitted. The rig, the model and the turning control are looked up from the session on
 * each call, and a missing one skips its share of the work. Pose and zoom ease back over the same
 * kResetSeconds.
 */
#include "game/gameplay/session_view.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/camera.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/win_display.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

engine::World& SessionView::world() const { return session_.world(); }

engine::Camera* SessionView::RigCamera() const {
    auto* rig = session_._cameraFollow.Get();
    return rig ? rig->Camera.Get() : nullptr;
}

CameraFollow* SessionView::MeasuredRig() const {
    auto* rig = session_._cameraFollow.Get();
    if (!rig) return nullptr;
    if (WinDisplay* hud = session_.UIGamePlay.Get()) {
        // With no HUD, or no area from it, the rig keeps the free area it already had.
        if (std::optional<FreeArea> area = hud->FreeAreaNow()) rig->freeArea = std::move(*area);
    }
    return rig;
}

void SessionView::FrameModel(ModelController& mc) {
    auto* rig = MeasuredRig();
    if (!rig) return;
    // For a focus at the first part's rest height, until a part is made current.
    PartTheModel* first = mc.Part(0);
    const float h0 = first ? mc.transform().TransformPoint(first->resetVector3).y : 0.0f;
    game::FrameModel(*rig, mc, h0);
}

void SessionView::FramePart(ModelController& mc, int index, float focusY) {
    if (auto* rig = MeasuredRig()) game::FramePart(*rig, mc, index, focusY);
}

void SessionView::FocusPart(ModelController& mc, int index) {
    auto* rig = session_._cameraFollow.Get();
    PartTheModel* part = mc.Part(index);
    if (!rig || !part) return;
    const glm::vec3 middle = mc.GetPositionMiddleModelShow(part->resetVector3);
    // The fit comes before the move and both get the same height, so the part is framed for where
    // the rig ends.
    FramePart(mc, index, middle.y);
    rig->FocusMove(middle.y);
}

void SessionView::StartingFieldOfView() {
    if (engine::Camera* cam = RigCamera()) cam->fieldOfView = kDefaultFieldOfView;
}

void SessionView::TweenFieldOfView(float to, float seconds) {
    engine::Camera* cam = RigCamera();
    if (!cam) return;
    // The camera may go before the tween ends, so both callbacks use a handle: without a camera
    // the getter answers the default and the setter does nothing.
    engine::Handle<engine::Camera> camRef(cam);
    engine::DoFloat(
        world(), cam->gameObject().id(),
        [camRef] {
            auto* c = camRef.Get();
            return c ? c->fieldOfView : kDefaultFieldOfView;
        },
        [camRef](float v) {
            if (auto* c = camRef.Get()) c->fieldOfView = v;
        },
        to, seconds);
}

void SessionView::Reset(std::function<void()> action) {
    session_.isPause = true;
    if (auto* r = session_.RotateWithMouse.Get()) r->isPause = true;
    // Runs when the turn completes, or at once when there is no model object, so the hold set
    // above is not left on for want of a turn.
    auto done = [this, action = std::move(action)] {
        session_.UnLock();
        if (auto* r = session_.RotateWithMouse.Get()) r->isPause = false;
        if (action) action();
    };
    engine::GameObject* go = world().Resolve(session_.transformModel);
    if (!go) {
        done();
        return;
    }
    // vecRotation is in degrees and glm builds the quaternion from radians: 90 becomes about 1.57.
    // The turn is bound to the session because `done` reaches into it.
    engine::DoLocalRotate(go->transform(), glm::quat(glm::radians(session_.vecRotation)), kResetSeconds)
        .BindTo(session_)
        .OnComplete(std::move(done));
    go->transform().SetLocalPosition(glm::vec3(0.0f));
    TweenFieldOfView(kDefaultFieldOfView, kResetSeconds);
}

void SessionView::CentreForWin() {
    ModelController* mc = session_.model.Get();
    if (!mc) return;
    // Zeroed before the pivot is placed: the pivot copies the model's world position and would
    // otherwise get the old one.
    mc->transform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* r = session_.RotateWithMouse.Get()) {
        if (engine::GameObject* pivot = world().Resolve(r->objectCenter))
            pivot->transform().SetPosition(mc->transform().position());
    }
}

void SessionView::ShowWin() {
    if (auto* r = session_.RotateWithMouse.Get()) r->isPause = true;
    session_.OnClickBtnScaleDown();
    ModelController* mc = session_.model.Get();
    if (auto* rig = session_._cameraFollow.Get(); rig && mc) {
        engine::GameObject* middle = world().Resolve(mc->MiddleToRotate);
        float h = middle ? middle->transform().position().y : mc->transform().position().y;
        // The whole finished model in the free area, not the last part.
        if (CameraFollow* measured = MeasuredRig()) game::FrameModel(*measured, *mc, h);
        // The callback copies this handle, so a turning control destroyed during the move is
        // simply passed over.
        engine::Handle<game::RotateWithMouse> rot = session_.RotateWithMouse;
        rig->FocusMove(h).OnComplete([rot] {
            if (auto* r = rot.Get()) r->isPause = false;
        });
    }
    if (engine::GameObject* go = world().Resolve(session_.transformModel)) {
        engine::DoLocalRotate(go->transform(), glm::quat(glm::radians(session_.vecRotation)), kResetSeconds);
        TweenFieldOfView(kDefaultFieldOfView, kResetSeconds);
    }
}

}  // namespace game
