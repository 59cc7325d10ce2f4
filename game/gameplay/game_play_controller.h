#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/singleton.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "game/data/catalogue.h"
#include "game/data/data_part_choose.h"
#include "game/data/data_records.h"
#include "game/gameplay/falling_marbles.h"
#include "game/gameplay/model_pictures_receiver.h"
#include "game/gameplay/reward_popup.h"
#include "game/gameplay/seam_ref.h"
#include "game/gameplay/session_view.h"
#include "game/gameplay/throwing_points.h"
#include "game/gameplay/touch_colouring.h"
#include "game/gameplay/tutorial_hints.h"
#include "game/gameplay/win_display.h"
#include "game/model/colored_marbles.h"
#include "game/model/model_session_hooks.h"

namespace game {

class ButtonCooldown;
class CameraFollow;
class ColorBucketController;
class FindCenteroidPoint;
class InputController;
class ItemColorBucket;
class Marbles;
class ModelController;
class PartTheModel;
class PopupChooseModelController;
class ProgressRecord;
class ProcessController;
class RotateWithMouse;

// One play-through of one model: takes the model from the pool and restores it, keeps the
// current part and the selected bucket, throws a falling marble onto every marble that is
// coloured, passes what the model reports on to the progress record service, moves the view
// to the current part, runs the tutorial hints, auto-fill, the view reset, replay and
// completion, and asks the service to write when the session ends or the app loses focus,
// pauses or quits.
class GamePlayController : public engine::Singleton<GamePlayController>, public ModelSessionHooks {
public:
    static constexpr float kFlightSeconds = FallingMarbles::kFlightSeconds;
    static constexpr double kReturnSeconds = FallingMarbles::kReturnSeconds;
    static constexpr float kViewResetSeconds = SessionView::kResetSeconds;
    static constexpr float kDefaultFieldOfView = SessionView::kDefaultFieldOfView;
    static constexpr double kWinDelaySeconds = 0.5;
    static constexpr float kRayLength = TouchColouring::kRayLength;
    static constexpr float kDefaultTimeDelayFill = TouchColouring::kDefaultTimeDelayFill;

    // --- scene
    // The catalogue screen, when the game has its screens: its tiles follow the session.
    engine::Handle<game::PopupChooseModelController> PopupChooseModelController;
    int mask = engine::LayerBit(3);
    engine::Handle<ModelController> model;
    SeamRef<WinDisplay> UIGamePlay;
    // The HUD's bucket bar.
    engine::Handle<ColorBucketController> colorBucketController;
    SeamRef<RewardPopup> popupRVGold;
    engine::Handle<ItemColorBucket> itemColorBucketChoose;
    // Pool template name of the falling marble.
    std::string PrefabMarblesFillColor = kColoredMarblesPoolName;
    engine::Handle<game::RotateWithMouse> RotateWithMouse;
    engine::Handle<CameraFollow> _cameraFollow;
    engine::ObjectId bloeckPanel;
    engine::Handle<ProcessController> Process;
    engine::Handle<game::FindCenteroidPoint> FindCenteroidPoint;
    SeamRef<ModelPicturesReceiver> popupChageColorBg;
    SeamRef<ModelPicturesReceiver> popupProcessController;
    // The input area; when present, colouring follows only presses that began on it, so a
    // finger on a HUD button never colours the model behind it.
    engine::Handle<game::InputController> InputController;

    // --- state
    bool isVibration = true;
    bool isAutoFill = false;
    bool isPauseAutoFill = false;
    bool isPause = false;
    bool isLockButton = false;
    DataPartChoose dataPartChoose;
    glm::vec3 vecRotation{0.0f};
    engine::ObjectId TransformParentModel;
    engine::ObjectId transformModel;
    std::vector<engine::ObjectId> ListPostion;
    int AmountGoldReceived = 0;
    int NumberMarblesInBucket = 0;
    engine::ObjectId BtnScale;
    engine::ObjectId BtnScaleRePlay;
    engine::ObjectId BtnAutoFillTestOff;
    engine::Handle<ButtonCooldown> BtnAutoFillTestOn;
    engine::ObjectId tut_Hand_Click;
    engine::ObjectId tut_Hand_Rotate;
    engine::ObjectId tut_Button_Autofill;
    bool isIsPlay = false;
    float timeDelayFill = kDefaultTimeDelayFill;
    int idPostionColorMaskInit = 0;
    bool isPopupNext = false;
    bool isHideBtnAutofill = false;

    // Auto-fill mode is on.
    bool isTest() const override { return isTest_; }
    void SetIsTest(bool value) { isTest_ = value; }

    // --- operations
    // Starts a session on the model (its template registered with the pool under its name).
    void SetUpModel(const DataModel& dataModel, TypeModel type, int amountGoldReceived,
                    const AssetModel& spriteModels);
    // Throws a falling marble onto a marble the caller has just claimed.
    void InitMaskColor(PartTheModel& part, Marbles& marble);
    // Turns the model back to its starting pose, then runs `action`.
    void OnClickBtnScaleDown(std::function<void()> action = {});
    void ResetUIModelInList();
    // Replays the model from scratch.
    void RessetModel();
    // Takes a replay back: the model's record as it was before, and the model set up from it.
    void RestoreModel(const DataModel& before);
    void RessetPostionParentMaskInit() { markers_.TakeInto(transformModel); }
    void MovePostionInToModel() { markers_.MoveInto(transformModel); }
    // Puts the position markers back under the session as they were before they went into the
    // model (the HUD does this before leaving or replaying).
    void RestorePositionMarkers() { markers_.Restore(); }
    void Lock() { isPause = true; }
    // Pointer down / up on an interface element bound to pause colouring while pressed.
    void OnDownClick() { isPause = true; }
    void OnUpClick() { UnLock(); }
    // Tutorial steps (see TutorialHints).
    void ChageTuTRotate() { tutorial_.Tapped(); }
    void ChageTuTRotateToOriginalPosition() { tutorial_.Turned(); }
    void EndTuT() { tutorial_.AutoFillHintClosed(); }
    void SaveDataUser();
    void UpdateAmountGoldReceived(int goldInPart) { AmountGoldReceived += goldInPart; }

    // Per-frame touch colouring.
    void AutoFillColorMask() { touch_.Frame(); }
    // A tap at `screenPoint` that coloured nothing under the finger: colours the marble of the
    // selected colour it just missed, when forgiving taps are on. True when it coloured one.
    bool ColourNearTap(glm::vec2 screenPoint) { return touch_.ColourNearTap(screenPoint); }
    // One fill step: claims the next uncoloured marble of the selected colour, then waits.
    engine::Routine FillColorAuto(bool isClick) { return touch_.FillStep(isClick); }
    void OnClickFillColor() { touch_.ArmHold(); }
    // Colouring by touch: taps, holds, drags and fill steps.
    TouchColouring& touchColouring() { return touch_; }
    // Auto-fill on (the on button's action) and off (the off button).
    void OnClickButtonAutofill();
    void OnClickBtnAutoFillTestOff();
    void BtnAutoFill() { isAutoFill = !isAutoFill; }
    void SetUpWinGame();

    // The part being coloured, or null.
    PartTheModel* CurrentPart() const;
    ItemColorBucket* SelectedBucket() const;
    bool TutorialDone() const { return tutorial_.Done(); }
    int TouchCount() const;
    // Marbles claimed by a finger on them (not by fill steps) since the session was created.
    int touchClaims() const { return touch_.Claims(); }
    // Falling marbles thrown and not yet back in the pool.
    int FallingMarblesInFlight() const { return falling_.InFlight(); }
    // The win view of this session's model is up (the completion ran, or it opened done).
    bool winShown() const { return winShown_; }

    // --- ModelSessionHooks
    void SetPartChoose(int Index) override;
    void MarbleColoured(TypePart typePart, int id) override;
    void PartShown(TypePart typePart) override;
    void PartFinished(TypePart typePart) override;
    bool IsFingerOnScreen() const override;
    void SetAutoFill(bool value) override { isAutoFill = value; }
    void SetLockButton(bool value) override { isLockButton = value; }
    engine::Routine DoneGame() override;
    void SetPostionPart0(PartTheModel& part) override;
    void SetPostionPartN(PartTheModel& part) override;
    void ShowAllBucketInModel() override;
    void SetIsIsPlay(bool value) override { isIsPlay = value; }
    void UnLock() override;
    void SetUpUIWinGame() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static engine::Routine DoneGameRoutine(engine::Handle<GamePlayController> self);

    // Clears the model and sets it up again from the record `newRecord` makes.
    void RebuildModel(const std::function<const DataModel*()>& newRecord);
    void SetObjectActive(engine::ObjectId id, bool active);
    bool IsObjectActive(engine::ObjectId id) const;
    ProgressRecord& records() const;
    // The model of the last session back to the pool, unless it is there already.
    void GiveBackModel();

    bool isTest_ = false;
    bool winShown_ = false;
    engine::Signal<>::Connection offClick_;
    FallingMarbles falling_{*this};
    TouchColouring touch_{*this};
    SessionView view_{*this};
    ThrowingPoints markers_{*this, ListPostion, idPostionColorMaskInit};
    TutorialHints tutorial_{*this, tut_Hand_Click, tut_Hand_Rotate, tut_Button_Autofill};
};

}  // namespace game
