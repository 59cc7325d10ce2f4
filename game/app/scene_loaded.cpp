/*
 * Subscribes to the world's scene-load signal while enabled; each load is logged, then an app-open
 * ad is shown if the ads service permits one.
 */
#include "game/app/scene_loaded.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/services/services.h"

namespace game {

// An index without its own case gets a numbered name: 2 gives "Scene2".
std::string SceneName(int buildIndex) {
    switch (buildIndex) {
        case 0: return "Loading";
        case 1: return "GamePlay";
        default: return "Scene" + std::to_string(buildIndex);
    }
}

void SceneLoaded::OnEnable() {
    engine::Handle<SceneLoaded> self(this);
    connection_ = world().sceneLoaded.Connect([self](int index) {
        // The handle is resolved at each signal, so none reaches a destroyed component.
        if (SceneLoaded* s = self.Get()) s->OnSceneLoaded(index);
    });
}

void SceneLoaded::OnDisable() { connection_.Disconnect(); }

void SceneLoaded::OnSceneLoaded(int buildIndex) {
    engine::Log().info("OnSceneLoaded: {}", SceneName(buildIndex));
    // Scenes replace each other whole.
    engine::Log().info("Single");
    AdsService& ads = Services::Of(world()).ads();
    if (ads.IsCanShowAOA()) ads.ShowAOA(true);
}

}  // namespace game
