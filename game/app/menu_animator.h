#pragma once
#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Opens and closes a small menu: its bool "isShow" grows the menu out of its pivot or
// shrinks it away, after which the menu is hidden so nothing in it can be pressed.
class MenuAnimator : public engine::Component {
public:
    static constexpr float kOpenSeconds = 0.22f;
    static constexpr float kCloseSeconds = 0.16f;

    // --- scene
    engine::ObjectId menu;

    void SetBool(bool isShow);
    bool GetBool() const { return isShow_; }
    // Closed at once, without the animation (a menu that starts closed).
    void Snap(bool isShow);

private:
    bool isShow_ = false;
    engine::TweenRef tween_;
};

}  // namespace game
