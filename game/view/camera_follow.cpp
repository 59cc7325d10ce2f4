#include "game/view/camera_follow.h"

#include "engine/tween/tweens.h"

namespace game {

engine::TweenRef CameraFollow::FocusMove(float y) {
    // A new focus replaces one still on its way.
    world().Get<engine::TweenManager>().Kill(gameObject().id());
    return engine::DoMove(transform(), FocusPosition(y), kFocusSeconds);
}

void CameraFollow::ResetDefault() {
    world().Get<engine::TweenManager>().Kill(gameObject().id());
    transform().SetPosition(Vec3Reset);
    engine::DoLocalMove(transform(), Vec3Reset, kFocusSeconds);
}

}  // namespace game
