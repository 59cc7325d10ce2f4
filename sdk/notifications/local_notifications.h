#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace sdk {

class DesktopNotifier;

// A channel the player can see (and silence) in the desktop's settings.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// One scheduled reminder, as the service keeps it.
struct PendingNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string group;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;
    int64_t deliveryTime = 0;  // Unix seconds
    bool delivered = false;
};

// The local notification service: channels, pending notifications and the ones the desktop
// shows now. The plan is kept in a JSON file in the save folder, so that it outlives the run
// (`--notifications` lists it, `--remind` delivers from it). Reading a damaged file starts an
// empty plan and says so in the log; the game rebuilds the plan at every start anyway.
class LocalNotifications : public engine::Subsystem {
public:
    explicit LocalNotifications(engine::World& world) : Subsystem(world) {}

    static std::filesystem::path DefaultFile(const std::filesystem::path& saveDir) {
        return saveDir / "notifications.json";
    }
    // Where the plan lives; empty: in memory only. Loads what is there.
    void SetFile(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }
    // Writes the plan (write-then-rename, so a reader never sees half a file). False and
    // logged when it cannot be written.
    bool Save();

    void Initialize(std::vector<NotificationChannel> channels);
    bool initialized() const { return initialized_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }

    // A new notification with a fresh id, to be filled in and scheduled.
    std::optional<PendingNotification> CreateNotification();
    void Schedule(PendingNotification notification);
    void CancelAllPending();
    void Cancel(int id);
    const std::vector<PendingNotification>& pending() const { return pending_; }

    // Due notifications not yet delivered, oldest first; they are marked delivered.
    std::vector<PendingNotification> TakeDue(int64_t nowUnixSeconds);

    // The desktop's notification service, when the app has one to offer (none: the game's
    // own banner shows reminders).
    std::shared_ptr<DesktopNotifier> desktop;
    // Set at start when the game was opened by clicking a notification.
    bool openedFromNotification = false;
    // Ids the desktop gave the notifications it shows now (so they can be taken down).
    std::vector<uint32_t> displayed;
    // Whoever shows notifications takes them down here (set by the desktop delivery).
    std::function<void(const std::vector<uint32_t>&)> takeDown;
    void ClearDisplayed() {
        if (takeDown && !displayed.empty()) takeDown(displayed);
        displayed.clear();
    }

private:
    void Load();

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<PendingNotification> pending_;
    bool initialized_ = false;
    int nextId_ = 1;
};

// One line of the listing: local time (weekday, date, hour), channel, title, body, separated
// by tabs.
std::string DescribeNotification(const PendingNotification& n);

}  // namespace sdk
