#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/gameplay/reward_popup.h"

namespace engine {
class Text;
}

namespace game {

class GamePlayController;
class PopupUIGamePlay;

// The coin reward popup that closes a won model: the base reward, a multiplier arrow that
// sweeps over its zones, a rewarded video paying the base times the zone under the arrow at
// the press, and continue paying the base and going back to the catalogue. Whichever way,
// one opening pays once: a reward that answers twice or after continue pays nothing more.
class PopupRVGold : public engine::Component, public RewardPopup {
public:
    // The arrow's zones from one end of its sweep to the other.
    static constexpr int kZones[] = {2, 3, 4, 5, 4, 3, 2};
    static constexpr int kZoneCount = sizeof(kZones) / sizeof(kZones[0]);
    // One sweep from end to end, then back.
    static constexpr float kSweepSeconds = 1.2f;

    // --- scene
    engine::ObjectId panel;
    engine::ObjectId arrow;
    float arrowHalfWidth = 300.0f;
    engine::Handle<engine::Text> txtGoldPlus;
    engine::Handle<engine::Text> txtGoldSeeAds;
    engine::Handle<GamePlayController> session;
    engine::Handle<PopupUIGamePlay> hud;
    // The coins of a rewarded win fly from iconGold to coinTarget under parentCoinAnim, which
    // stays shown when the popup hides.
    engine::ObjectId iconGold;
    engine::ObjectId coinTarget;
    engine::ObjectId parentCoinAnim;

    int amountGoldPlus = 0;
    int amountGoldPlusAds = 0;

    void Owe() override;
    void Show() override;
    bool IsOpen() const;
    void MultiplyAmountGold(int number);
    // The reward of the model being played, before any multiplier.
    int BaseReward() const;
    void OnClickButtonContinue();
    void OnClickButtonAds();

    // The zone under the arrow at sweep position `t` (0 at one end, 1 at the other).
    static int ZoneAt(float t);
    // Where the arrow is now, 0..1.
    float arrowPosition() const { return arrowPosition_; }
    void SetArrowPosition(float t);
    // Whether this opening has paid its reward.
    bool paid() const { return paid_; }

protected:
    void Update() override;

private:
    void Pay(int amount);
    void Animate();
    void Hide();
    void SetOpen(bool open);

    float sweepTime_ = 0.0f;
    float arrowPosition_ = 0.0f;
    int opening_ = 0;
    bool paid_ = false;
    bool open_ = false;
};

}  // namespace game
