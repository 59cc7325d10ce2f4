/*
 * Copies the attribution settings into the component in Awake, then starts the service at most
 * once through the fault injector in Init. Awake has to come first, since Init goes no further
 * while devKey is empty.
 */
#include "game/services/attribution_manager.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/services.h"

namespace game {

void AttributionManager::Awake() {
    const ServiceSettings& settings = Services::Of(world()).settings();
    devKey = settings.attribution.devKey;
    appID = settings.attribution.appId;
    Singleton::Awake();
}

void AttributionManager::Init() {
    if (started_) return;
    if (devKey.empty()) {
        engine::Log().warn("Attribution: no developer key in the settings; attribution is not started");
        // started_ stays false, so a later Init can still start once a key is set.
        return;
    }
    // Set before the delivery, so a second Init does nothing even while the answer is pending. A
    // failure does not clear it.
    started_ = true;
    engine::Log().info("Attribution: started, tracking begins");
    // The answer may come after this component is destroyed; the handle then gives null and the
    // callbacks skip the call.
    const engine::Handle<AttributionManager> self(this);
    Services::Of(world()).faults().Deliver(
        "attribution.start",
        [self] {
            if (AttributionManager* a = self.Get()) a->onConversionDataSuccess("organic");
        },
        [self](int code, const std::string& text) {
            if (AttributionManager* a = self.Get()) a->onConversionDataFail(std::to_string(code) + " " + text);
        });
}

void AttributionManager::onConversionDataSuccess(const std::string& data) {
    engine::Log().info("Attribution: onConversionDataSuccess {}", data);
}
void AttributionManager::onConversionDataFail(const std::string& error) {
    engine::Log().info("Attribution: onConversionDataFail {}", error);
}
void AttributionManager::onAppOpenAttribution(const std::string& data) {
    engine::Log().info("Attribution: onAppOpenAttribution {}", data);
}
void AttributionManager::onAppOpenAttributionFailure(const std::string& error) {
    engine::Log().info("Attribution: onAppOpenAttributionFailure {}", error);
}

}  // namespace game
