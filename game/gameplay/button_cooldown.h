#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace game {

// The auto-fill on button: usable only after a cooldown (8 s), shown as seconds left and a
// spinning ring filled by the time left; a ready rewarded video ends the cooldown at once.
class ButtonCooldown : public engine::Component {
public:
    static constexpr float kIconTurns = 5.0f;

    // The spinning ring (turned about its z axis, filled by the time left) and the seconds
    // label (every text under it shows the seconds: the digits and their shadow).
    engine::ObjectId imageCooldown;
    engine::ObjectId textCooldown;
    // The button itself (optional).
    engine::Handle<engine::Button> ButtonAutofill;
    // The "ready" look.
    engine::ObjectId GroupImg;
    bool isCooldown = false;
    float cooldownTime = 8.0f;
    float cooldownTimer = 0;
    std::function<void()> actionAutofill;
    // What the seconds label shows.
    std::string cooldownText;

    void SetUp(std::function<void()> action) { actionAutofill = std::move(action); }
    // Starts a cooldown unless one runs; false when one runs.
    bool UseSpell();
    // One frame of the cooldown.
    void ApplyCooldown();
    void OnClickButtonAutofill();
    // The button was pressed.
    void OnPressed();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EndCooldown();
    void SetActive(engine::ObjectId id, bool active);
    bool TutorialDone() const;
    void ClickFeedback();
    bool RewardedReady() const;

    engine::Signal<>::Connection press_;
};

}  // namespace game
