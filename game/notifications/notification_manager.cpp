/*
 * Rebuilds the plan of local reminders and hands it to the notification service. Start registers
 * the channels and launches PlanSequence, which clears the pending reminders, schedules one for
 * each slot of PlanReminderSlots, and a frame later lets OnPlanMade save the result. `data` has to
 * be filled before Start, since both the channels and the texts come from it.
 */
#include "game/notifications/notification_manager.h"

#include "engine/log/log.h"
#include "engine/time/random.h"
#include "game/notifications/notification_plan.h"
#include "sdk/notifications/local_notifications.h"

namespace game {

sdk::LocalNotifications& NotificationManager::service() const { return world().Get<sdk::LocalNotifications>(); }

void NotificationManager::Start() {
    if (!isInited) OnInitChannelNoti();
    ScheduleNotification();
}

void NotificationManager::OnInitChannelNoti() {
    std::vector<sdk::NotificationChannel> channels;
    for (const NotiData& d : data.dataList) channels.push_back({d.channelID, d.channelName, d.channelDes});
    service().Initialize(std::move(channels));
    isInited = true;
}

// Callable before Start, as it registers the channels itself when needed. A call made while a plan
// is still running is dropped, not queued.
void NotificationManager::ScheduleNotification() {
    if (!isInited) OnInitChannelNoti();
    if (planning_) return;
    planning_ = true;
    StartRoutine(PlanSequence(engine::Handle<NotificationManager>(this)));
}

// Takes a handle because the component may be destroyed while the routine waits; the pointer is
// fetched again after the wait.
engine::Routine NotificationManager::PlanSequence(engine::Handle<NotificationManager> self) {
    NotificationManager* s = self.Get();
    if (!s) co_return;
    sdk::LocalNotifications& svc = s->service();
    // Has to come before the loop: otherwise every start would add another set of reminders on top
    // of the previous plan.
    svc.CancelAllPending();
    const auto today = LocalDate(s->world().wallClock().Now());
    for (const ReminderSlot& slot : PlanReminderSlots(today, kPlanDays)) {
        // Midnight of the slot's day, kept so that FireTime refers to that day; after the loop it
        // stays on the last planned one.
        s->dateValue = LocalTimeOn(slot.day, 0);
        s->SendNotification(slot.kind, LocalTimeOn(slot.day, slot.hour));
    }
    co_await engine::NextFrame{};
    s = self.Get();
    if (!s) co_return;
    s->planning_ = false;
    s->OnPlanMade();
}

void NotificationManager::OnPlanMade() {
    sdk::LocalNotifications& svc = service();
    engine::Log().info("notifications: {} reminders planned", svc.pending().size());
    if (svc.openedFromNotification) svc.ClearDisplayed();
    svc.Save();
}

// Goes through the calendar date instead of adding hours to dateValue: on a day when the clocks
// change, midnight plus 15 hours would not be 15:00.
std::chrono::system_clock::time_point NotificationManager::FireTime(int hourTarget) const {
    return LocalTimeOn(LocalDate(dateValue), hourTarget);
}

void NotificationManager::SendNotification(NotiType notiType, std::chrono::system_clock::time_point fireTime) {
    const NotiData* record = data.FindByType(notiType);
    if (!record) return;
    if (record->content.empty()) {
        engine::Log().error("notifications: the {} reminder has no text; that reminder is skipped", record->channelID);
        return;
    }
    // Picked anew for each slot, so two Fridays can carry different bodies. The check above
    // guarantees at least one text to pick.
    const int pick = world().random().Range(0, int(record->content.size()));
    SendNotification(record->title, record->content[size_t(pick)], fireTime, std::nullopt, false, record->channelID,
                     record->smallIconName, record->largeIconName);
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           std::chrono::system_clock::time_point deliveryTime,
                                           std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channel, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    // When the service gives no notification, this reminder is silently left out and the plan goes
    // on.
    std::optional<sdk::PendingNotification> n = service().CreateNotification();
    if (!n) return;
    n->title = title;
    n->body = body;
    n->group = channel.empty() ? channelId : channel;
    // Whole seconds since the Unix epoch; any fraction is cut off.
    n->deliveryTime = std::chrono::duration_cast<std::chrono::seconds>(deliveryTime.time_since_epoch()).count();
    n->smallIcon = smallIcon;
    n->largeIcon = largeIcon;
    if (badgeNumber) n->badgeNumber = badgeNumber;
    service().Schedule(std::move(*n));
}

void NotificationManager::CancelPendingNotificationItem(const sdk::PendingNotification& itemToCancel) {
    service().Cancel(itemToCancel.id);
}

}  // namespace game
