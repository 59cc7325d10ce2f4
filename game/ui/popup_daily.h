#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

// The daily gift on the catalogue: once per local calendar day, when the player has played a
// model, it offers 200 coins ("no thanks", shown after a moment) or 600 for a rewarded video;
// closing it gives nothing. Whichever way it is answered, the day is stored with the coins.
class PopupDaily : public engine::Component {
public:
    static constexpr int kNoThanksCoins = 200;
    static constexpr int kVideoCoins = 600;
    // The small gift waits a moment, so the video offer is read first.
    static constexpr double kNoThanksDelaySeconds = 3.0;
    // How often the catalogue looks whether the day has turned (real time).
    static constexpr double kLookEverySeconds = 1.0;

    // --- scene
    // The shade and the card, shown while the popup is open.
    engine::ObjectId panel;
    engine::ObjectId BtnWatchAds, BtnNoThank, BtnClose;
    // Shown over the catalogue; the gift waits while it is (the catalogue's tips).
    engine::ObjectId waitWhileShown;

    bool IsOpen() const { return open_; }
    // Due today: a model has been played and the stored day is not today.
    bool IsDue() const;
    void Show();

    void OnClickBtnWatchAds();
    void OnClickBtnNoThank();
    void OnClickBtnClose();
    void ShowBtnNoThanks();

    // Today's local date by the world's wall clock.
    std::chrono::year_month_day Today() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    static engine::Routine NoThanksAfterDelay(engine::Handle<PopupDaily> self);
    static void PayVideo(engine::World& world);
    void Hide();
    void SetShown(engine::ObjectId id, bool shown);

    bool open_ = false;
    // The day the catalogue last looked for a gift in this run: one look per day.
    std::optional<std::chrono::year_month_day> lookedOn_;
    double sinceLook_ = kLookEverySeconds;
    engine::RoutineHandle noThanks_;
    // Set when this opening's video has paid; a reward that comes twice pays once.
    std::shared_ptr<bool> videoPaid_ = std::make_shared<bool>(false);
};

}  // namespace game
