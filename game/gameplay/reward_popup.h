#pragma once

namespace game {

// The coin reward popup that closes a won model; the HUD's win sequence opens it.
class RewardPopup {
public:
    virtual ~RewardPopup() = default;
    // The model has just been won: its reward is owed from now on, before the popup opens, so
    // a game that ends during the celebration (a run that exits at the win) still pays it.
    virtual void Owe() {}
    virtual void Show() = 0;
};

}  // namespace game
