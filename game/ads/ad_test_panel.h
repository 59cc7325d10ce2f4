#pragma once
#include "engine/core/component.h"

namespace game {

// A tester's strip on the ad canvas, opened and closed with F9: it asks for the formats no
// screen of the game asks for (the second network's interstitial and rewarded video, the
// interstitial loop, an ad break), so each can be seen and scripted (`key F9`, `press`).
class AdTestPanel : public engine::Component {
public:
    engine::ObjectId strip;
    int rewardsPaid = 0;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
