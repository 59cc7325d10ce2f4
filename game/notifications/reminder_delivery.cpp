/*
 * Moves due reminders from the plan to the player. CheckNow takes them from the service, Present
 * chooses the desktop or the banner, and CollectResults turns the desktop's later answers into a
 * delivered entry or a fallback banner. On the way a reminder sits in waiting_ while the notifier
 * is probing, and in inFlight_ between the request and its answer.
 */
#include "game/notifications/reminder_delivery.h"

#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "game/notifications/notification_banner.h"
#include "sdk/notifications/desktop_notifier.h"
#include "sdk/notifications/local_notifications.h"

namespace game {

void ReminderDelivery::Awake() {
    auto& service = world().Get<sdk::LocalNotifications>();
    if (!notifier) notifier = service.desktop;
    // Held weakly, so the service's callback does not keep the notifier alive and does nothing
    // once it is gone.
    std::weak_ptr<sdk::DesktopNotifier> weak = notifier;
    service.takeDown = [weak](const std::vector<uint32_t>& ids) {
        if (auto n = weak.lock())
            for (uint32_t id : ids) n->Close(id);
    };
}

void ReminderDelivery::OnDestroy() { world().Get<sdk::LocalNotifications>().takeDown = nullptr; }

void ReminderDelivery::Update() {
    // Answers are collected on every update, the plan only after kCheckSeconds; unscaled time
    // keeps the checks going when game time is slowed or stopped.
    CollectResults();
    sinceCheck_ += clock().unscaledDeltaTime();
    if (sinceCheck_ >= kCheckSeconds) CheckNow();
}

void ReminderDelivery::CheckNow() {
    sinceCheck_ = 0;
    auto& service = world().Get<sdk::LocalNotifications>();
    std::vector<sdk::PendingNotification> due = service.TakeDue(world().wallClock().NowUnixSeconds());
    if (!due.empty()) {
        if (due.size() > 1) {
            // With four due, missed_ grows by 3 and only the last is kept, which relies on TakeDue
            // giving the newest last.
            missed_ += int(due.size() - 1);
            engine::Log().info("notifications: {} reminders passed while away; showing the newest", due.size() - 1);
        }
        waiting_.push_back(due.back());
        service.Save();
    }
    const bool probing = notifier && notifier->state() == sdk::DesktopNotifier::State::Probing;
    if (probing) return;
    // The list is emptied before presenting, so the next check cannot show the same reminder
    // again.
    for (const auto& n : std::exchange(waiting_, {})) Present(n);
}

void ReminderDelivery::Present(const sdk::PendingNotification& n) {
    if (!notifier || notifier->state() != sdk::DesktopNotifier::State::Available) {
        ShowBanner(n.title, n.body);
        return;
    }
    // A fault on the delivery stands for a desktop that refuses, answers late or never.
    engine::Handle<ReminderDelivery> self(this);
    world().Get<engine::FaultInjector>().Deliver(
        kDeliverOperation,
        [self, n] {
            // The callback may run late, so it resolves the handle again and uses its own copy of
            // the reminder.
            ReminderDelivery* d = self.Get();
            if (!d || !d->notifier) return;
            // Filed under the id before the request, because CollectResults matches the answer's
            // token against this key.
            d->inFlight_[n.id] = n;
            d->notifier->Notify(n.id, n.title, n.body, n.largeIcon);
        },
        [self, n](int, const std::string& text) {
            if (ReminderDelivery* d = self.Get()) {
                engine::Log().warn("notifications: the desktop did not take the reminder ({}); showing it in the game", text);
                d->ShowBanner(n.title, n.body);
            }
        });
}

void ReminderDelivery::CollectResults() {
    if (!notifier) return;
    for (const auto& r : notifier->TakeResults()) {
        auto it = inFlight_.find(r.token);
        if (it == inFlight_.end()) continue;
        // Copied because the erase destroys the entry, while its texts are still needed below.
        const sdk::PendingNotification n = it->second;
        inFlight_.erase(it);
        if (r.ok) {
            auto& service = world().Get<sdk::LocalNotifications>();
            service.displayed.push_back(r.id);
            service.Save();
            delivered_.push_back({n.title, n.body, "desktop"});
            engine::Log().info("notifications: shown on the desktop: {}", n.title);
        } else {
            engine::Log().warn("notifications: the desktop did not take the reminder ({}); showing it in the game",
                               r.error);
            ShowBanner(n.title, n.body);
        }
    }
}

void ReminderDelivery::ShowBanner(const std::string& title, const std::string& body) {
    delivered_.push_back({title, body, "banner"});
    engine::Log().info("notifications: shown in the game: {}", title);
    if (NotificationBanner* b = banner.Get()) b->Show(title, body);
}

}  // namespace game
