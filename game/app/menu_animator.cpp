/*
 * Scales a menu between 0 and 1 and switches its object on before opening and off after closing.
 * Snap and SetBool share isShow_ and one tween reference, so a new request replaces the animation
 * in progress.
 */
#include "game/app/menu_animator.h"

#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"

namespace game {

void MenuAnimator::Snap(bool isShow) {
    isShow_ = isShow;
    tween_.Kill();
    engine::GameObject* go = world().Resolve(menu);
    if (!go) return;
    go->transform().SetLocalScale(glm::vec3(isShow ? 1.0f : 0.0f));
    go->SetActive(isShow);
}

void MenuAnimator::SetBool(bool isShow) {
    engine::GameObject* go = world().Resolve(menu);
    if (!go || isShow == isShow_) {
        // With no menu to animate the request is still recorded, so GetBool answers with the
        // latest one.
        isShow_ = isShow;
        return;
    }
    isShow_ = isShow;
    // A closing tween left running would reach its callback and hide a menu that has just been
    // reopened.
    tween_.Kill();
    if (isShow) {
        go->SetActive(true);
        // Menus animate in real time, so they work while the game is paused.
        tween_ = engine::DoScale(go->transform(), glm::vec3(1.0f), kOpenSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
        return;
    }
    // The callback holds the id rather than the object and resolves it on completion, so a menu
    // removed meanwhile is skipped.
    const engine::ObjectId target = menu;
    engine::World* w = &world();
    tween_ = engine::DoScale(go->transform(), glm::vec3(0.0f), kCloseSeconds)
                 .SetEase(engine::Ease::InQuad)
                 .SetUpdate(true)
                 .OnComplete([w, target] {
                     if (engine::GameObject* m = w->Resolve(target)) m->SetActive(false);
                 });
}

}  // namespace game
