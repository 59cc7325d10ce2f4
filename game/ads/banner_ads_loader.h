#pragma once
#include "engine/core/component.h"

namespace game {

// Shows the banner while its screen element is shown, hides it while it is hidden.
class BannerAdsLoader : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
