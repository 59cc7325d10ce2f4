/*
 * Repeats a dependency check until one succeeds or the limit is reached, then starts remote
 * configuration. Each check goes through the fault injector, whose success or failure callback
 * posts the answer to the next-frame queue. OnDependencyCheck then sets the flag that ends the
 * repetition.
 */
#include "game/services/services_manager.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/remote_config_control.h"
#include "game/services/services.h"

namespace game {

void ServicesManager::Start() { Check(); }

void ServicesManager::Check() {
    // _timeInit counts checks, not seconds: at 60, the call that follows the last check returns
    // here and schedules nothing more.
    if (isInitialized || _timeInit >= kMaxChecks) return;
    _timeInit += 1;
    Services& services = Services::Of(world());
    // The handle is looked up again when the posted call runs, so an answer that finds no manager
    // is dropped.
    const engine::Handle<ServicesManager> self(this);
    // The check answers at a later frame; one still running when the next starts goes on.
    services.faults().Deliver(
        "services.dependencies",
        [&services, self] {
            services.nextFrame().Post([self] {
                if (ServicesManager* m = self.Get()) m->OnDependencyCheck(true, "Available");
            });
        },
        [&services, self](int code, const std::string& text) {
            services.nextFrame().Post([self, status = text + " (" + std::to_string(code) + ")"] {
                if (ServicesManager* m = self.Get()) m->OnDependencyCheck(false, status);
            });
        });
    world().delayedCalls().After(1.0, [this] { Check(); }, id());
}

void ServicesManager::OnDependencyCheck(bool available, const std::string& status) {
    if (!available) {
        engine::Log().warn("Services: could not resolve all dependencies: {}", status);
        return;
    }
    engine::Log().info("Services: dependencies available, the services are ready");
    isInitialized = true;
    // Checks that overlap may each succeed; remote configuration starts once.
    if (remoteConfigStarted_) return;
    remoteConfigStarted_ = true;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance()) remote->Init();
}

}  // namespace game
