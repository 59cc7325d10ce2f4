#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

// The developer panel, opened and closed with a key (F12 by default): reset progress and
// settings (then the game scene is made again from the fresh stores), a time stamp in the
// log and a listing of the screens under the canvas. Lives on the app shell, across scenes.
class DeveloperPanel : public engine::Component {
public:
    std::string key = "F12";

    void Toggle();
    bool isOpen() const;
    // The reset of the diagnostics, then the game scene again through the loading scene, so
    // nothing the old scene held in memory is written back over the fresh stores.
    void ResetAndReload();
    // What the last tool did, as the panel shows it.
    const std::string& lastResult() const { return lastResult_; }

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject& Build();
    void Show(const std::string& text);
    void OnSceneLoaded(int buildIndex);

    engine::ObjectId panel_;
    engine::ObjectId resultText_;
    std::string lastResult_;
    bool resetPending_ = false;
    engine::Signal<int>::Connection sceneLoaded_;
};

}  // namespace game
