#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace sdk {
class DesktopNotifier;
struct PendingNotification;
}  // namespace sdk

namespace game {

class NotificationBanner;

// Delivers the reminders of the plan that fall due while the game runs: on the desktop
// through its notification service when there is one, else (or when the service fails) as
// the in-game banner. After time away only the newest due reminder is shown; the older ones
// are marked as missed, so coming back never brings a pile of them.
class ReminderDelivery : public engine::Component {
public:
    // Seconds of real time between looks at the plan.
    static constexpr double kCheckSeconds = 1.0;
    static inline const std::string kDeliverOperation = "notifications.deliver";

    // --- scene
    std::shared_ptr<sdk::DesktopNotifier> notifier;  // unset: the service's; none: the banner only
    engine::Handle<NotificationBanner> banner;

    // What was shown, oldest first ("desktop" or "banner"), for the dump and tests.
    struct Delivered {
        std::string title, body, via;
    };
    const std::vector<Delivered>& delivered() const { return delivered_; }
    int missed() const { return missed_; }

    // Looks at the plan now rather than at the next check.
    void CheckNow();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Present(const sdk::PendingNotification& n);
    void ShowBanner(const std::string& title, const std::string& body);
    void CollectResults();

    double sinceCheck_ = 0;
    std::vector<sdk::PendingNotification> waiting_;  // held while the desktop service is probed
    std::map<int, sdk::PendingNotification> inFlight_;
    std::vector<Delivered> delivered_;
    int missed_ = 0;
};

}  // namespace game
