#pragma once
#include "engine/core/component.h"

namespace game {

// Writes the preference store out when the app goes away (focus lost, paused, quit), the
// moments the phone's preference store is written at, so a change survives a restart.
class PrefStoreSaver : public engine::Component {
protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Save();
};

}  // namespace game
