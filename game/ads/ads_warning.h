#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace game {

// The countdown that slides in when the interstitial loop announces an ad:
// "Ads start after : 3s" ... "0s", then slides out.
class AdsWarning : public engine::Component {
public:
    engine::ObjectId _tmpContent;          // the countdown's text
    glm::vec3 _posShow{0.0f, -160.0f, 0};  // anchored position when visible
    glm::vec3 _posHide{0.0f, 200.0f, 0};   // off screen
    float _time = 0.3f;                    // each slide

    void OnPrepareShowLoopIntersAds(bool show);
    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SlideTo(const glm::vec3& to);
    engine::Routine Countdown();

    engine::ObjectId _rect;
    engine::Signal<bool>::Connection subscription_;
};

}  // namespace game
