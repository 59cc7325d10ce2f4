#pragma once

namespace game {

// The gameplay HUD as the session sees it: which group of controls is up, and the win
// celebration with its timed sequence.
class WinDisplay {
public:
    virtual ~WinDisplay() = default;

    // The won controls when done, the playing controls otherwise.
    virtual void UIShow(bool isDone) = 0;
    // An already finished model was opened.
    virtual void ShowUIWinWhenOpenModel() = 0;
    // The win celebration (true), or hide it (false, the session was left).
    virtual void ShowUIWin(bool show) = 0;
    // Shows the HUD over the model.
    virtual void ShowHud() = 0;
};

}  // namespace game
