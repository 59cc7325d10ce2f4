/*
 * Turns a probe's numbered answers into a debounced state, taking at most one answer per frame.
 * PreUpdate polls the probe and hands a new answer to the fault injector, whose callbacks lead to
 * TakeAnswer.
 */
#include "engine/net/network_reachability.h"

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/net/reachability_probe.h"

namespace engine {

NetworkReachability::NetworkReachability(World& world) : Subsystem(world) {}
NetworkReachability::~NetworkReachability() = default;

void NetworkReachability::SetProbe(std::unique_ptr<ReachabilityProbe> probe) {
    probe_ = std::move(probe);
    // A new probe counts from zero, so a kept count could make its first answers look already
    // seen.
    seen_ = 0;
    failures_ = 0;
}

void NetworkReachability::TakeAnswer(Reachability answer) {
    const bool wasReachable = reachability_ != Reachability::NotReachable;
    if (answer == Reachability::NotReachable) {
        if (++failures_ >= kOfflineAfter) reachability_ = Reachability::NotReachable;
    } else {
        failures_ = 0;
        reachability_ = answer;
    }
    const bool reachable = reachability_ != Reachability::NotReachable;
    // Only crossings between online and offline are logged; a change from carrier to local network
    // is silent.
    if (reachable != wasReachable) Log().info("network: {}", reachable ? "online" : "offline");
}

void NetworkReachability::PreUpdate() {
    if (!probe_) return;
    const ReachabilityProbe::Answer a = probe_->latest();
    // Without this, one failed look would count again on the next frame and reach the limit of 2
    // alone.
    if (a.count == seen_) return;
    seen_ = a.count;
    // A fault on the probe stands for a system that answers wrongly, late or not at all.
    const Reachability r = a.reachability;
    world().Get<FaultInjector>().Deliver(
        "network.probe", [this, r] { TakeAnswer(r); },
        [this](int, const std::string&) { TakeAnswer(Reachability::NotReachable); });
}

}  // namespace engine
