/*
 * Builds the persistent services object and its components, or returns the one already there. The
 * presence of a ServicesManager marks it as built, and since that component is added last, finding
 * it means the others were added before it.
 */
#include "game/services/bootstrapper_3rd.h"

#include "engine/core/world.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/remote_config_control.h"
#include "game/services/services_manager.h"
#include "game/services/social_manager.h"

namespace game {

engine::GameObject& Bootstrapper3rd::Execute(engine::World& world) {
    if (ServicesManager* existing = world.FindObjectOfType<ServicesManager>(true)) return existing->gameObject();
    engine::GameObject& go = world.CreateObject("Services");
    world.DontDestroyOnLoad(go);
    go.AddComponent<RemoteConfigControl>();
    go.AddComponent<AnalyticsManager>();
    go.AddComponent<AttributionManager>();
    go.AddComponent<SocialManager>();
    // Last: its first check may start remote configuration.
    go.AddComponent<ServicesManager>();
    return go;
}

}  // namespace game
