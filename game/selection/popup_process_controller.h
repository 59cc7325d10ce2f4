#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/gameplay/model_pictures_receiver.h"

namespace game {

class GamePlayController;

// How far the model being coloured has come: its coloured picture filled in proportion over
// the uncoloured one, and the percent. Open over the paused session; both ways out resume it,
// with auto-fill left off until the player turns it on again.
class PopupProcessController : public engine::Component, public ModelPicturesReceiver {
public:
    // --- scene
    engine::ObjectId _imageModel;
    engine::ObjectId _imageModelDefault;
    engine::ObjectId tmpProcess;
    engine::ObjectId btnContinue, btnBack;
    // The shade and the card, shown while the popup is open.
    engine::ObjectId panel;
    engine::Handle<GamePlayController> gamePlayController;

    void SetUp(const AssetModel& spriteModels);
    void SetModelPictures(const AssetModel& pictures) override { SetUp(pictures); }
    // Shows the popup at a progress of 0..1, unless the model is finished or not yet set up.
    void Show(float process);
    void OnClickBtnContinue();
    void OnClickBtnBack();

    bool IsOpen() const;
    // The percent text for a progress of 0..1 ("37%").
    static std::string PercentText(float process);

private:
    void Hide();
    void PauseSession();
    void ResumeSession();
    void SetShown(engine::ObjectId id, bool shown);
};

}  // namespace game
