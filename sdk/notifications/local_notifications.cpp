/*
 * Keeps the plan of reminders in memory and copies it to and from a JSON file. SetFile loads the
 * saved plan, CreateNotification hands out an id, Schedule files the completed entry by delivery
 * time, and TakeDue returns the due entries and marks them. None of these changes writes the file:
 * they reach the disk when Save is called.
 */
#include "sdk/notifications/local_notifications.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/document.h"
#include "engine/log/log.h"

namespace sdk {

namespace {

using engine::Document;

constexpr int kFileVersion = 1;

Document ToJson(const PendingNotification& n) {
    Document d;
    d["id"] = n.id;
    d["deliveryTime"] = n.deliveryTime;
    d["title"] = n.title;
    d["body"] = n.body;
    d["group"] = n.group;
    d["smallIcon"] = n.smallIcon;
    d["largeIcon"] = n.largeIcon;
    // Null stands for no badge and is read back as such, which keeps it apart from a badge of 0.
    d["badgeNumber"] = n.badgeNumber ? Document(*n.badgeNumber) : Document(nullptr);
    d["delivered"] = n.delivered;
    return d;
}

// Returns false and leaves out untouched when the key is missing or has another JSON type, so an
// optional field keeps its default. The type is tested first because get would throw on a string
// where a number is wanted, and would cut 1.5 to 1.
template <typename T>
bool Read(const Document& d, const char* key, T& out) {
    auto it = d.find(key);
    if (it == d.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->template get<T>();
    return true;
}

// An entry without a usable id, delivery time, title or body is refused as a whole; the other
// fields fall back to their defaults.
std::optional<PendingNotification> FromJson(const Document& d) {
    if (!d.is_object()) return std::nullopt;
    PendingNotification n;
    if (!Read(d, "id", n.id) || !Read(d, "deliveryTime", n.deliveryTime) || !Read(d, "title", n.title) ||
        !Read(d, "body", n.body))
        return std::nullopt;
    Read(d, "group", n.group);
    Read(d, "smallIcon", n.smallIcon);
    Read(d, "largeIcon", n.largeIcon);
    Read(d, "delivered", n.delivered);
    if (auto it = d.find("badgeNumber"); it != d.end() && it->is_number_integer()) n.badgeNumber = it->get<int>();
    return n;
}

}  // namespace

void LocalNotifications::SetFile(std::filesystem::path file) {
    file_ = std::move(file);
    Load();
}

void LocalNotifications::Load() {
    // Reset before anything can return, so a change of file never mixes two plans and a missing or
    // unreadable file leaves an empty one.
    pending_.clear();
    displayed.clear();
    nextId_ = 1;
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto doc = engine::ParseDocument(text.str(), &why);
    if (!doc || !doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array()) {
        engine::Log().warn("notifications: {} cannot be read ({}); starting an empty plan", file_.string(),
                           why.empty() ? "not a plan" : why);
        return;
    }
    size_t skipped = 0;
    for (const Document& item : (*doc)["items"]) {
        if (auto n = FromJson(item)) {
            // Keeps new ids clear of loaded ones: entries with ids 3 and 7 leave the next id at 8.
            nextId_ = std::max(nextId_, n->id + 1);
            pending_.push_back(std::move(*n));
        } else {
            ++skipped;
        }
    }
    if (skipped) engine::Log().warn("notifications: {} damaged entries left out of {}", skipped, file_.string());
    // Restores what an earlier run left on show, so ClearDisplayed can still pass those ids to
    // takeDown.
    if (auto it = doc->find("displayed"); it != doc->end() && it->is_array()) {
        for (const Document& id : *it)
            if (id.is_number_unsigned()) displayed.push_back(id.get<uint32_t>());
    }
}

bool LocalNotifications::Save() {
    // A plan kept in memory only has nothing to write, which counts as success.
    if (file_.empty()) return true;
    Document doc;
    doc["version"] = kFileVersion;
    Document items = Document::array();
    for (const auto& n : pending_) items.push_back(ToJson(n));
    doc["items"] = std::move(items);
    doc["displayed"] = displayed;
    // The temporary file sits beside the target because a rename cannot cross file systems. Until
    // that rename the old plan stays as it was, even if writing fails.
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(1) << "\n";
        // Pushes the buffered text out now, so that a full disk shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            engine::Log().error("notifications: cannot write {}", tmp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        engine::Log().error("notifications: cannot replace {}: {}", file_.string(), ec.message());
        return false;
    }
    return true;
}

void LocalNotifications::Initialize(std::vector<NotificationChannel> channels) {
    channels_ = std::move(channels);
    initialized_ = true;
}

std::optional<PendingNotification> LocalNotifications::CreateNotification() {
    PendingNotification n;
    // The id is used up even if the notification is never scheduled.
    n.id = nextId_++;
    return n;
}

void LocalNotifications::Schedule(PendingNotification notification) {
    // The search relies on pending_ being in order of delivery time. Equal times keep their order
    // of scheduling: with entries at 100, 200 and 300, a new 200 goes in just before 300.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), notification.deliveryTime,
                               [](int64_t t, const PendingNotification& p) { return t < p.deliveryTime; });
    pending_.insert(at, std::move(notification));
}

void LocalNotifications::CancelAllPending() {
    pending_.clear();
    // Ids start over, so one kept from before this call must not be given to Cancel afterwards.
    nextId_ = 1;
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(pending_, [id](const PendingNotification& n) { return n.id == id; });
}

std::vector<PendingNotification> LocalNotifications::TakeDue(int64_t nowUnixSeconds) {
    std::vector<PendingNotification> due;
    for (auto& n : pending_) {
        if (n.delivered || n.deliveryTime > nowUnixSeconds) continue;
        // Marked before the copy is made, so the returned entry says delivered too. The entry
        // stays in the plan, and a later run knows of the delivery only if Save follows. An entry
        // due exactly now is included.
        n.delivered = true;
        due.push_back(n);
    }
    return due;
}

std::string DescribeNotification(const PendingNotification& n) {
    std::time_t t = std::time_t(n.deliveryTime);
    std::tm local{};
    localtime_r(&t, &local);
    char when[64];
    std::strftime(when, sizeof when, "%a %Y-%m-%d %H:%M", &local);
    return std::string(when) + "\t" + n.group + "\t" + n.title + "\t" + n.body;
}

}  // namespace sdk
