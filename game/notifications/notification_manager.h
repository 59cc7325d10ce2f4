#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/singleton.h"
#include "engine/routine/routine.h"
#include "game/notifications/notification_config.h"

namespace sdk {
class LocalNotifications;
struct PendingNotification;
}  // namespace sdk

namespace game {

// Keeps the plan of local reminders for the next 30 days: when it first starts it registers
// the channels, cancels whatever was pending and plans the 30 days after today anew (two to
// four reminders a day at fixed local hours, texts by weekday). When the game was opened
// from a notification, the ones still shown are taken down after the new plan is made.
// The service is the world's LocalNotifications; I() is the instance.
class NotificationManager : public engine::Singleton<NotificationManager> {
public:
    static constexpr int kPlanDays = 30;

    // --- scene
    NotificationConfig data;
    // Group of a notification whose channel is empty.
    std::string channelId = "default_channel";

    // --- state
    bool isInited = false;
    std::chrono::system_clock::time_point dateValue;

    void OnInitChannelNoti();
    void ScheduleNotification();
    // One reminder of a kind at that moment; nothing when the kind has no record or no text.
    void SendNotification(NotiType notiType, std::chrono::system_clock::time_point fireTime);
    void SendNotification(const std::string& title, const std::string& body,
                          std::chrono::system_clock::time_point deliveryTime, std::optional<int> badgeNumber,
                          bool reschedule, const std::string& channelId, const std::string& smallIcon,
                          const std::string& largeIcon);
    // The day being planned at `hourTarget`:00 local time.
    std::chrono::system_clock::time_point FireTime(int hourTarget) const;
    void CancelPendingNotificationItem(const sdk::PendingNotification& itemToCancel);

    // The planning is running (it takes one frame).
    bool planning() const { return planning_; }

protected:
    void Start() override;

private:
    static engine::Routine PlanSequence(engine::Handle<NotificationManager> self);
    // Called by the plan when it is made; takes down the shown ones if opened from one.
    void OnPlanMade();
    sdk::LocalNotifications& service() const;

    bool planning_ = false;
};

}  // namespace game
