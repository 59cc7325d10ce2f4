#pragma once
#include <optional>

#include "game/view/free_area.h"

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
    // Where the model may go between the HUD's controls as they are laid out now; nothing
    // before the HUD has been laid out.
    virtual std::optional<FreeArea> FreeAreaNow() { return std::nullopt; }
};

}  // namespace game
