#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace game {

// The scenes' names by build index, as the log shows them.
std::string SceneName(int buildIndex);

// Listens to scene loads while enabled: logs each one and asks for an app-open ad after it.
class SceneLoaded : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(int buildIndex);
    engine::Signal<int>::Connection connection_;
};

}  // namespace game
