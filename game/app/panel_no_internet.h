#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class GamePlayController;

// The connectivity gate: while the device is offline and remote values ask for a connection
// (`offline_play_on_off`), a panel covers everything and holds the play session; it goes by
// itself when the network is back, restores the session's pause as it found it, and asks the
// ads service to start or load again. The button opens the system's network settings.
class PanelNoInternet : public engine::Component {
public:
    // --- scene
    engine::ObjectId _content;
    engine::ObjectId btnOk;
    engine::Handle<GamePlayController> _gamePlayController;
    // What the player is told when no settings program could be opened.
    engine::ObjectId txtHint;

    // --- state
    bool isShow = false;

    void OnShow();
    void OnHide();
    void OnBtnOkClicked();

protected:
    void Update() override;

private:
    void SetHint(const std::string& text);

    // The session held by the gate and its pause flag from before.
    engine::Handle<GamePlayController> held_;
    bool pauseBefore_ = false;
};

}  // namespace game
