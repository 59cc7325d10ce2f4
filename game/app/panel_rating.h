#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "game/ui/hud_call_points.h"

namespace game {

class PopupUIGamePlay;

// The rating prompt after a won model. Step one: five stars (lit one by one up to the tapped
// one), rate, later and never; five stars go straight to the in-app review, one to four and
// rate lead to step two (no thanks, give feedback) with the coin reward popup opened under
// it. "Later" earns one more prompt when remote values allow it; every other answer ends the
// prompting. Each answer's preference is written and flushed at once.
//
// The prompt lies on an always-shown holder inside the HUD, so it closes with the HUD and
// never comes back over the next model; the reward popup is opened once per prompt through
// the HUD, and the prompt is kept above it.
class PanelRating : public engine::Component, public RatingPrompt {
public:
    static constexpr double kStarStep = 0.1;
    // "IS_SHOW_RATE": 0 never answered, 2 postponed once, 1 done.
    static constexpr int kNeverAnswered = 0;
    static constexpr int kDone = 1;
    static constexpr int kPostponed = 2;

    // --- scene
    engine::ObjectId _panel;  // the visible prompt
    engine::ObjectId _step1;
    engine::ObjectId _step2;
    std::vector<engine::ObjectId> _btnArray;  // index 0 is one star
    glm::vec4 _goldStar{1.0f, 0.78f, 0.18f, 1.0f};
    glm::vec4 _silverStar{0.80f, 0.82f, 0.87f, 1.0f};
    engine::ObjectId _btnRate, _btnLater, _btnNever, _btnNoThanks, _btnGiveFeedback;
    // Opens the coin reward popup (the HUD's ShowPopupRVGold, which reaches the session's
    // reward popup seam at the moment of use).
    engine::Handle<PopupUIGamePlay> hud;

    // --- state
    int _rateCount = 0;

    // --- RatingPrompt
    void CheckShow() override;
    bool IsShowing() const override;

    void OnShow();
    void Hide();
    void OnChooseStar(int star);
    void RateForUs(int rateCount);

    void OnClickRate();
    void OnClickLater();
    void OnClickNever();  // also no-thanks and give-feedback

    bool lighting() const { return bool(lighting_); }

protected:
    void OnDisable() override;

private:
    static engine::Routine StarAnimation(engine::Handle<PanelRating> self);
    static engine::Routine CloseAfterReview(engine::Handle<PanelRating> self, double seconds);
    void ShowRewardOnce();
    void SetStar(int index, bool gold);
    void SetActive(engine::ObjectId id, bool active);
    void SetRateInteractable(bool on);
    void Answer(int isShowRate);

    engine::RoutineHandle lighting_;
    bool rewardShown_ = false;
};

}  // namespace game
