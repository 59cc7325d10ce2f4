/*
 * Reads the reminder plan kept in the save folder, either to print what is still pending or to
 * show what is due now. Showing takes the due reminders out of the plan and saves it before
 * anything is displayed, then prints the newest one and tries the desktop. A missing plan or
 * desktop is not an error: the command still exits with 0.
 */
#include <filesystem>
#include <iostream>

#include "app/commands.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "sdk/notifications/desktop_notifier.h"
#include "sdk/notifications/local_notifications.h"

namespace app {

namespace {

// A reminder older than this when a timer asks is stale: it is marked as missed, not shown.
constexpr int64_t kStaleSeconds = 6 * 3600;
// Applied twice, to becoming ready and to finishing, so a silent desktop delays the command by
// about six seconds at most.
constexpr std::chrono::seconds kDesktopWait{3};

// On false `out` is left null and the reason is printed. On true it points to an object the world
// owns, so the world must outlive its use.
bool OpenPlan(engine::World& world, const AppOptions& options, sdk::LocalNotifications*& out) {
    const auto file = sdk::LocalNotifications::DefaultFile(options.saveDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::cerr << "marbles: no reminder plan in " << options.saveDir << " yet (the game makes one when it starts)\n";
        return false;
    }
    out = &world.Get<sdk::LocalNotifications>();
    out->SetFile(file);
    return true;
}

}  // namespace

int RunNotifications(const AppOptions& options) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::World world;
    sdk::LocalNotifications* plan = nullptr;
    if (!OpenPlan(world, options, plan)) return 0;
    // Reminders already delivered stay in the list and are skipped here.
    for (const auto& n : plan->pending())
        if (!n.delivered) std::cout << sdk::DescribeNotification(n) << "\n";
    std::cout.flush();
    return 0;
}

int RunRemind(const AppOptions& options) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::World world;
    sdk::LocalNotifications* plan = nullptr;
    if (!OpenPlan(world, options, plan)) return 0;
    const int64_t now = world.wallClock().NowUnixSeconds();
    std::vector<sdk::PendingNotification> due = plan->TakeDue(now);
    if (due.empty()) return 0;
    // Only the newest is worth showing; the others passed unseen.
    const sdk::PendingNotification newest = due.back();
    // Saved before showing, so a later run does not bring the same reminders up again; if saving
    // fails, nothing is shown.
    if (!plan->Save()) return 1;
    // The limit is 21600 seconds: a reminder exactly six hours old is still shown, one of seven
    // hours (25200) is not.
    if (now - newest.deliveryTime > kStaleSeconds) return 0;
    std::cout << sdk::DescribeNotification(newest) << "\n";
    std::cout.flush();

    sdk::DesktopNotifier desktop;
    if (desktop.WaitReady(kDesktopWait) != sdk::DesktopNotifier::State::Available) {
        std::cerr << "marbles: " << desktop.reason() << "; the reminder was printed only\n";
        return 0;
    }
    desktop.Notify(newest.id, newest.title, newest.body, newest.largeIcon);
    // Results are collected only after this wait, as the desktop answers later than the call.
    desktop.WaitIdle(kDesktopWait);
    for (const auto& r : desktop.TakeResults()) {
        if (!r.ok) {
            std::cerr << "marbles: the desktop did not show the reminder (" << r.error << ")\n";
            continue;
        }
        // Only reminders the desktop accepted are recorded as displayed, hence the second save.
        plan->displayed.push_back(r.id);
        plan->Save();
    }
    return 0;
}

}  // namespace app
