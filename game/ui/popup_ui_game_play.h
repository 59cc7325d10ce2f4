#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "game/gameplay/seam_ref.h"
#include "game/gameplay/win_display.h"
#include "game/ui/hud_call_points.h"

namespace engine {
class Camera;
class Particles;
}  // namespace engine

namespace game {

class ColorBucketController;
class GamePlayController;
class ReplayUndo;
class WinMoment;

// The screen over the model while it is coloured: back, home, replay, pause, tips, view
// reset and background colour buttons, the three groups of controls (playing, won, finished
// model reopened), the background colour, the tips popup, the pause panel, the win effects
// and the timed win sequence.
class PopupUIGamePlay : public engine::Component, public WinDisplay {
public:
    static constexpr double kWinSequenceSeconds = 4.5;
    // The colour a new player sees, and what "Default" gives back: a pale blue, D1E2FD.
    static constexpr glm::vec4 kDefaultBackground{209.0f / 255.0f, 226.0f / 255.0f, 253.0f / 255.0f, 1.0f};

    // --- scene
    engine::Handle<game::ColorBucketController> colorBucketController;
    engine::Handle<GamePlayController> gamePlayController;
    engine::ObjectId PopupNext;
    engine::Handle<engine::Particles> fxWin;
    engine::Handle<engine::Particles> fxWin2;
    // Confetti, the model's slow turn and the won controls' entrance.
    engine::Handle<WinMoment> winMoment;
    // The toast that takes a replay back.
    engine::Handle<ReplayUndo> replayUndo;
    engine::ObjectId BtnBack, BtnHome, BtnColorBg, BtnTips, BtnReplay, BtnPause;
    engine::ObjectId popupTuT;
    engine::ObjectId GroupUIPlay;
    engine::ObjectId GroupShowWin;
    engine::ObjectId GroupUIWinWhenOpenModel;
    // The backdrop behind the model takes the colour as the camera's background; the HUD's
    // own strip (imgBg2) takes it as a tint.
    engine::Handle<engine::Camera> imgBG;
    engine::ObjectId imgBg2;
    engine::ObjectId imgPrevew;
    engine::ObjectId _pausePanel;
    SeamRef<RatingPrompt> _panelRating;
    SeamRef<BackgroundColorPopup> popupChageColorBg;
    SeamRef<MusicSwitch> SettingController;
    bool isMussic = true;

    // The picker's current colour (the background colour popup shares it).
    glm::vec4 pickerColor = kDefaultBackground;

    // --- WinDisplay
    void UIShow(bool isState) override;
    void ShowUIWinWhenOpenModel() override;
    void ShowUIWin(bool isSate) override;
    void ShowHud() override;
    std::optional<FreeArea> FreeAreaNow() override;

    void ShowUIGroupWin();
    void ShowPopupRVGold();
    void OnClickBtnBack();
    // Back to the catalogue without a press (scripts, the pause panel's home): the model
    // goes back to the pool, its tile takes the session's progress.
    void ReturnToCatalogue();
    void OnClickBtnRepPlay();
    void OnClickBtnColorBg();
    void BtnChageColorBg();
    void OnClickBtnTips();
    void SetUpUIBG(bool isFirst);
    void SetUpResset();
    void HidePopupTuT();
    void ShowPausePanel();
    void HidePausePanel();
    bool IsPausePanelShowed() const;
    // The live preview of a colour being picked.
    void OnPickerColorChanged(const glm::vec4& color);

    // A stored colour read back: each channel clamped to 0..1; one that is not a number
    // gives the default colour.
    static glm::vec4 StoredColor(const glm::vec4& stored);

    // The colour the backdrop carries now.
    glm::vec4 backgroundColor() const { return backgroundColor_; }
    bool winSequenceRunning() const { return winSequenceRunning_; }
    bool replayPending() const { return replayPending_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine WinSequence(engine::Handle<PopupUIGamePlay> self);
    void SetObjectActive(engine::ObjectId id, bool active);
    bool IsObjectActive(engine::ObjectId id) const;
    void ApplyBackground(const glm::vec4& color);
    void HoldSession();
    void ReleaseSession();
    bool ButtonsLocked() const;

    glm::vec4 backgroundColor_ = kDefaultBackground;
    engine::RoutineHandle winSequence_;
    bool winSequenceRunning_ = false;
    bool replayPending_ = false;
    bool started_ = false;
};

}  // namespace game
