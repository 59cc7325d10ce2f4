#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/subsystem.h"
#include "game/ads/ads_service.h"
#include "game/services/analytics.h"
#include "game/services/feedback.h"
#include "game/services/next_frame_calls.h"
#include "game/services/remote_values.h"
#include "game/services/reports_state.h"
#include "game/services/service_settings.h"
#include "game/services/service_slot.h"

namespace engine {
class FaultInjector;
class World;
}

namespace game {

// The game's outside services, one slot each. The world creates it on first use with every slot
// at its null implementation; the real service is installed when it is up and may be replaced
// at any time. Look a service up at the moment of use (`Services::Of(world).ads()`) and keep no
// pointer to it across frames: the slot always answers, with the null service when needed.
class Services : public engine::Subsystem {
public:
    explicit Services(engine::World& world);

    static Services& Of(engine::World& world);

    RemoteValues& remote() const { return remote_.Get(); }
    AdsService& ads() const { return ads_.Get(); }
    Analytics& analytics() const { return analytics_.Get(); }
    SessionFeedback& feedback() const { return feedback_.Get(); }

    ServiceSlot<RemoteValues>& remoteSlot() { return remote_; }
    ServiceSlot<AdsService>& adsSlot() { return ads_; }
    ServiceSlot<Analytics>& analyticsSlot() { return analytics_; }
    ServiceSlot<SessionFeedback>& feedbackSlot() { return feedback_; }

    // Continuations that services hand back at the start of the next frame.
    NextFrameCalls& nextFrame() { return nextFrame_; }

    // What the settings file says; the defaults until it has been read.
    const ServiceSettings& settings() const { return settings_; }
    void SetSettings(ServiceSettings settings) { settings_ = std::move(settings); }

    // The faults set on outside operations; every service hands its answers through it.
    engine::FaultInjector& faults();

    // A service outside the slots that shows its state in the dump under `name` (a component:
    // dropped when destroyed).
    void AddReport(std::string name, ReportsState* service);
    // Each slot (null or installed, with its state when it reports one), every other report,
    // and the faults.
    nlohmann::ordered_json State() const;

    void PreUpdate() override { nextFrame_.Run(); }

private:
    NextFrameCalls nextFrame_;
    ServiceSettings settings_;
    std::vector<std::pair<std::string, SeamRef<ReportsState>>> reports_;
    ServiceSlot<RemoteValues> remote_;
    ServiceSlot<AdsService> ads_;
    ServiceSlot<Analytics> analytics_;
    ServiceSlot<SessionFeedback> feedback_;
};

}  // namespace game
