#pragma once
#include "engine/core/component.h"

namespace game {

// The social service's stand-in (operation "social.init"): reports app activation once it is
// initialised, and stops the game clock while the service covers the game.
class SocialManager : public engine::Component {
public:
    void InitCallback(bool initialised);
    // The service reports whether the game is shown.
    void OnGameVisibility(bool shown);
    bool initialised() const { return initialised_; }

protected:
    void Awake() override;

private:
    bool initialised_ = false;
};

}  // namespace game
