/*
 * Runs the autofill button's cooldown: a countdown label is shown while it runs and the button
 * group once it ends. Enabling the component starts a cooldown if the tutorial is done, and Update
 * counts it down until time runs out or a rewarded ad is ready. A press runs actionAutofill but
 * does not itself restart the countdown; UseSpell does that.
 */
#include "game/gameplay/button_cooldown.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/services.h"

namespace game {

void ButtonCooldown::SetActive(engine::ObjectId id, bool active) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

bool ButtonCooldown::TutorialDone() const {
    return world().Get<engine::SaveStore>().Load<bool>(KeySaveManager::KeyTut, SaveDefaults::KeyTut);
}

void ButtonCooldown::ClickFeedback() {
    Services::Of(world()).feedback().PlayClick();
}

bool ButtonCooldown::RewardedReady() const {
    return Services::Of(world()).ads().AdsRewardedRedy();
}

void ButtonCooldown::Awake() {
    if (auto* b = ButtonAutofill.Get()) {
        // The callback keeps a handle, not `this`, and does nothing once the handle no longer
        // resolves.
        engine::Handle<ButtonCooldown> self(this);
        press_ = b->onClick.Connect([self] {
            if (auto* c = self.Get()) c->OnPressed();
        });
    }
}

void ButtonCooldown::OnEnable() {
    if (TutorialDone()) {
        SetActive(textCooldown, true);
        SetActive(GroupImg, false);
        // Must be false for the UseSpell call below to start the countdown.
        isCooldown = false;
    } else {
        SetActive(textCooldown, false);
        SetActive(GroupImg, true);
        // Set although the button is shown: it makes UseSpell return at once, so the group stays
        // visible during the tutorial.
        isCooldown = true;
    }
    // Set here as well because UseSpell leaves the timer alone when it returns early.
    cooldownTimer = cooldownTime;
    UseSpell();
}

void ButtonCooldown::Update() {
    if (isCooldown) ApplyCooldown();
}

bool ButtonCooldown::UseSpell() {
    if (isCooldown) return false;
    SetActive(textCooldown, true);
    SetActive(GroupImg, false);
    isCooldown = true;
    cooldownTimer = cooldownTime;
    return true;
}

void ButtonCooldown::EndCooldown() {
    SetActive(textCooldown, false);
    SetActive(GroupImg, true);
    isCooldown = false;
}

void ButtonCooldown::ApplyCooldown() {
    cooldownTimer -= clock().deltaTime();
    if (cooldownTimer < 0) {
        EndCooldown();
        return;
    }
    // A ready ad ends the wait early. The rest of this call still updates the now hidden label;
    // the next Update does nothing.
    if (RewardedReady()) EndCooldown();
    // Halves go to the even neighbour (7.5 shows 8, 6.5 shows 6).
    cooldownText = std::to_string(int(std::nearbyint(cooldownTimer)));
    // The label may be the digits and their shadow: every text in it shows the seconds.
    if (engine::GameObject* label = world().Resolve(textCooldown)) {
        for (engine::Text* t : label->GetComponentsInChildren<engine::Text>(true)) {
            if (t->text() != cooldownText) t->SetText(cooldownText);
        }
    }
    if (engine::GameObject* icon = world().Resolve(imageCooldown)) {
        // The angle follows the time left, from kIconTurns full turns at the start down to 0.
        float degrees = cooldownTimer * kIconTurns / cooldownTime * 360.0f;
        icon->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
        // A filled ring shows the time left.
        if (auto* image = icon->GetComponent<engine::Image>(); image && cooldownTime > 0) {
            // With 12 of 30 seconds left the ring is filled to 0.4.
            image->SetFillAmount(cooldownTimer / cooldownTime);
        }
    }
}

void ButtonCooldown::OnClickButtonAutofill() {
    // After the tutorial this only starts the cooldown; before it, it gives the click feedback and
    // runs the action.
    if (TutorialDone()) {
        UseSpell();
        return;
    }
    ClickFeedback();
    SetActive(textCooldown, false);
    SetActive(GroupImg, true);
    if (actionAutofill) actionAutofill();
}

void ButtonCooldown::OnPressed() {
    // During the tutorial isCooldown can be true while the button is shown, so presses are refused
    // only once the tutorial is done.
    if (isCooldown && TutorialDone()) return;
    ClickFeedback();
    if (actionAutofill) actionAutofill();
}

}  // namespace game
