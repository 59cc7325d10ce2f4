#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/world.h"
#include "game/gameplay/model_pictures_receiver.h"
#include "game/ui/hud_call_points.h"

namespace engine {
class ColorPicker;
}

namespace game {

class GamePlayController;
class PopupUIGamePlay;
class SettingController;

// The background colour popup behind the HUD's colour button: a colour picker, a preview
// swatch with the model's coloured picture on it, and save, default and close. Only save and
// default change the stored colour; every way out gives the session back.
class ColorController : public engine::Component, public BackgroundColorPopup, public ModelPicturesReceiver {
public:
    // --- scene
    engine::Handle<engine::ColorPicker> picker;
    engine::Handle<PopupUIGamePlay> uiGamePlay;
    engine::ObjectId imagIconModel;
    // The shade and the card, shown while the popup is open.
    engine::ObjectId panel;
    engine::Handle<game::SettingController> SettingController;

    // The picture of the current model fully coloured.
    void SetUp(const std::string& spriteModel);
    void SetModelPictures(const AssetModel& pictures) override { SetUp(pictures.SpriteModelFullColor); }

    // --- BackgroundColorPopup: the HUD has held the session already.
    void Open() override;
    bool IsOpen() const;

    void BtnSave();
    void BtnDefault();
    void BtnClose();

protected:
    void Start() override;

private:
    void Close();
    GamePlayController* Session() const;

    engine::Signal<glm::vec4>::Connection colorChanged_;
};

}  // namespace game
