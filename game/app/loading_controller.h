#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

// The loader of the loading scene: fills its bar, then loads the game scene. On a later
// launch, when an app-open ad may show, the bar takes longer to give the ad time to come.
class LoadingController : public engine::Component {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kLoadSecondsWithAd = 6.0;

    // --- scene: the bar, an image whose fill amount runs from 0 to 1
    engine::ObjectId _imgFillLoading;

    // How long this launch's bar fills (known once the first frame has ended).
    double loadTime() const { return loadTime_; }

protected:
    void Start() override;

private:
    static engine::Routine Load(engine::Handle<LoadingController> self);
    double loadTime_ = kLoadSeconds;
};

}  // namespace game
