/*
 * Builds the service locator with a null implementation in each slot and collects the state dump.
 * Slots answer through their current implementation, and extra reports sit beside them under a
 * name. State reads both, then adds the faults.
 */
#include "game/services/services.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"

namespace game {

// nextFrame_ is declared before the slots, so it is already constructed when the null ads service
// receives it.
Services::Services(engine::World& world)
    : engine::Subsystem(world),
      remote_(std::make_unique<NullRemoteValues>()),
      ads_(std::make_unique<NullAdsService>(nextFrame_)),
      analytics_(std::make_unique<NullAnalytics>()),
      feedback_(std::make_unique<NullSessionFeedback>()) {}

Services& Services::Of(engine::World& world) { return world.Get<Services>(); }

engine::FaultInjector& Services::faults() { return world().Get<engine::FaultInjector>(); }

void Services::AddReport(std::string name, ReportsState* service) {
    for (auto& [n, ref] : reports_) {
        if (n == name) {
            ref = service;
            return;
        }
    }
    reports_.emplace_back(std::move(name), service);
}

namespace {

template <typename I>
nlohmann::ordered_json SlotState(const ServiceSlot<I>& slot) {
    if (slot.IsNull()) return "null";
    // The cast finds services that also implement ReportsState; others show only that they are
    // installed.
    if (auto* r = dynamic_cast<const ReportsState*>(&slot.Get())) return r->State();
    return "installed";
}

}  // namespace

nlohmann::ordered_json Services::State() const {
    nlohmann::ordered_json out;
    out["remote"] = SlotState(remote_);
    out["ads"] = SlotState(ads_);
    out["analytics"] = SlotState(analytics_);
    out["feedback"] = SlotState(feedback_);
    for (const auto& [name, ref] : reports_)
        if (const ReportsState* r = ref.Get()) out[name] = r->State();
    out["faults"] = world().Get<engine::FaultInjector>().State();
    return out;
}

}  // namespace game
