#pragma once

namespace game {

// The screens the gameplay HUD hands over to, built by their own features. Each is optional:
// without one the HUD behaves as when that screen has nothing to show.

// The rating prompt offered after a win.
class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;
    // May show the prompt.
    virtual void CheckShow() = 0;
    virtual bool IsShowing() const = 0;
};

// The background colour popup with its colour picker.
class BackgroundColorPopup {
public:
    virtual ~BackgroundColorPopup() = default;
    virtual void Open() = 0;
};

// The settings panel's music switch, which the HUD flips while a model is played on a
// fresh install.
class MusicSwitch {
public:
    virtual ~MusicSwitch() = default;
    virtual void SetUpMussic(bool isMussic) = 0;
    virtual void EventBtnMussic() = 0;
};

}  // namespace game
