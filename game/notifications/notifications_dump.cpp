/*
 * Gathers the planned reminders from the notification service and the shown ones from the delivery
 * component into one ordered JSON object. Either source may be absent: its keys are still written,
 * with zeros, null, false or empty values, so a reader of the dump finds the same layout in every
 * world.
 */
#include "game/notifications/notifications_dump.h"

#include "engine/core/world.h"
#include "game/notifications/notification_banner.h"
#include "game/notifications/reminder_delivery.h"
#include "sdk/notifications/local_notifications.h"

namespace game {

nlohmann::ordered_json DumpNotifications(engine::World& world) {
    nlohmann::ordered_json out;
    int planned = 0;
    nlohmann::ordered_json next = nullptr;
    if (world.Has<sdk::LocalNotifications>()) {
        for (const auto& n : world.Get<sdk::LocalNotifications>().pending()) {
            if (n.delivered) continue;
            // The first undelivered entry in the service's order becomes next; with three such
            // entries planned ends at 3.
            if (planned++ == 0) next = sdk::DescribeNotification(n);
        }
    }
    out["planned"] = planned;
    out["next"] = std::move(next);
    nlohmann::ordered_json delivered = nlohmann::ordered_json::array();
    const ReminderDelivery* delivery = world.FindObjectOfType<ReminderDelivery>(true);
    if (delivery)
        for (const auto& d : delivery->delivered()) delivered.push_back({{"title", d.title}, {"via", d.via}});
    out["delivered"] = std::move(delivered);
    out["missed"] = delivery ? delivery->missed() : 0;
    const NotificationBanner* banner = delivery ? delivery->banner.Get() : nullptr;
    out["banner"] = {{"shown", banner && banner->isShown()}, {"title", banner ? banner->title() : ""}};
    return out;
}

}  // namespace game
