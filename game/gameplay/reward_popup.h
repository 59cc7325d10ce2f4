#pragma once

namespace game {

// The coin reward popup that closes a won model; the HUD's win sequence opens it.
class RewardPopup {
public:
    virtual ~RewardPopup() = default;
    virtual void Show() = 0;
};

}  // namespace game
