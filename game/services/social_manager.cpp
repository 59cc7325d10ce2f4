/*
 * Starts the social service on Awake and keeps its outcome. The success and failure callbacks both
 * post to the next-frame queue, and InitCallback records and logs the answer, so initialised()
 * stays false until then.
 */
#include "game/services/social_manager.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/services.h"

namespace game {

void SocialManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    Services& services = Services::Of(world());
    // The answer comes after Awake has returned, so it goes through a handle and is dropped if the
    // component is gone.
    const engine::Handle<SocialManager> self(this);
    services.faults().Deliver(
        "social.init",
        [&services, self] {
            services.nextFrame().Post([self] {
                if (SocialManager* s = self.Get()) s->InitCallback(true);
            });
        },
        [&services, self](int, const std::string&) {
            services.nextFrame().Post([self] {
                if (SocialManager* s = self.Get()) s->InitCallback(false);
            });
        });
}

void SocialManager::InitCallback(bool initialised) {
    initialised_ = initialised;
    if (initialised) {
        engine::Log().info("Social: app activated");
    } else {
        engine::Log().warn("Social: the social service failed to initialise");
    }
}

void SocialManager::OnGameVisibility(bool shown) { world().clock().SetTimeScale(shown ? 1.0f : 0.0f); }

}  // namespace game
