#pragma once
#include <functional>

#include "engine/core/singleton.h"

namespace game {

class GamePlayController;

// Releases the play screen, then asks for an interstitial that hands control to `action`.
class AdsBreak : public engine::Singleton<AdsBreak> {
public:
    engine::Handle<GamePlayController> _gamePlayController;
    engine::ObjectId Panel;
    bool isAdsBreak = false;

    void Show(std::function<void()> action, bool ignoreCapping);
};

}  // namespace game
