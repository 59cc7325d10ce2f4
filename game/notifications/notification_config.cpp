/*
 * Turns the JSON content asset into the reminder records that the notification manager plans from.
 * LoadNotificationConfig fetches the document, ParseNotificationConfig walks its dataList, and
 * each entry is checked field by field before it is accepted. Problems shrink the result instead
 * of stopping the load: a bad entry is dropped with a warning, and a bad document gives an empty
 * config, for which no reminder finds a record.
 */
#include "game/notifications/notification_config.h"

#include "engine/log/log.h"
#include "engine/resources/resource_store.h"

namespace game {

namespace {

using engine::Document;

// Reads `key` into `out` when present; false when it is there with the wrong type.
bool ReadString(const Document& d, const char* key, std::string& out) {
    auto it = d.find(key);
    if (it == d.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Document& d, const char* key, bool& out) {
    auto it = d.find(key);
    if (it == d.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Appends as it goes, so a wrong element halfway leaves the earlier ones in `out`; ParseRecord
// then discards the whole record.
bool ReadStrings(const Document& d, const char* key, std::vector<std::string>& out) {
    auto it = d.find(key);
    if (it == d.end()) return true;
    if (!it->is_array()) return false;
    for (const Document& s : *it) {
        if (!s.is_string()) return false;
        out.push_back(s.get<std::string>());
    }
    return true;
}

// Accepts the number or the exact enumerator name, so 2 and "Friday" give the same kind, while 4
// or "friday" gives none.
std::optional<NotiType> KindFrom(const Document& v) {
    if (v.is_number_integer()) {
        int k = v.get<int>();
        if (k >= 0 && k <= 3) return NotiType(k);
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NONE") return NotiType::NONE;
        if (s == "Monday_Thursday") return NotiType::Monday_Thursday;
        if (s == "Friday") return NotiType::Friday;
        if (s == "Weekend") return NotiType::Weekend;
    }
    return std::nullopt;
}

std::optional<NotiData> ParseRecord(const Document& d) {
    if (!d.is_object()) return std::nullopt;
    NotiData n;
    // A missing key passes and keeps the NotiData default; only a wrong type fails, and && stops
    // at the first one. The channel is the exception: absent or empty, it rejects the record.
    bool ok = ReadString(d, "channelID", n.channelID) && ReadString(d, "channelName", n.channelName) &&
              ReadString(d, "channelDes", n.channelDes) && ReadBool(d, "canShowBadge", n.canShowBadge) &&
              ReadBool(d, "canBypassDnd", n.canBypassDnd) && ReadBool(d, "enableLights", n.enableLights) &&
              ReadBool(d, "enableVibration", n.enableVibration) && ReadString(d, "title", n.title) &&
              ReadStrings(d, "content", n.content) && ReadString(d, "group", n.group) &&
              ReadString(d, "smallIconName", n.smallIconName) && ReadString(d, "largeIconName", n.largeIconName);
    if (!ok || n.channelID.empty()) return std::nullopt;
    if (auto it = d.find("explicitID"); it != d.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        n.explicitID = it->get<int>();
    }
    if (auto it = d.find("virationPattern"); it != d.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const Document& v : *it) {
            if (!v.is_number_integer()) return std::nullopt;
            n.virationPattern.push_back(v.get<int64_t>());
        }
    }
    // Unlike the other keys apart from channelID, the kind has no fallback: a record without it is
    // rejected.
    auto kind = d.find("notiType");
    if (kind == d.end()) return std::nullopt;
    auto type = KindFrom(*kind);
    if (!type) return std::nullopt;
    n.notiType = *type;
    return n;
}

}  // namespace

// The pointer leads into dataList, so it holds only until that vector is changed.
const NotiData* NotificationConfig::FindByType(NotiType type) const {
    for (const NotiData& d : dataList)
        if (d.notiType == type) return &d;
    return nullptr;
}

NotificationConfig ParseNotificationConfig(const Document& doc) {
    NotificationConfig config;
    // For a non-object, `list` is just a placeholder; the test below checks is_object first and so
    // never dereferences it.
    auto list = doc.is_object() ? doc.find("dataList") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        engine::Log().warn("{}: no dataList; no reminders are planned", NotificationConfig::kResourcePath);
        return config;
    }
    // Counts rejected entries too, so the logged number is the position in the asset: with the
    // second of three bad, it logs 1 and keeps two.
    int index = 0;
    for (const Document& item : *list) {
        if (auto n = ParseRecord(item)) {
            config.dataList.push_back(std::move(*n));
        } else {
            engine::Log().warn("{}: record {} is not usable and is left out", NotificationConfig::kResourcePath, index);
        }
        ++index;
    }
    return config;
}

NotificationConfig LoadNotificationConfig(const engine::ResourceStore& resources) {
    std::string why;
    auto doc = resources.ReadJson(NotificationConfig::kResourcePath, &why);
    if (!doc) {
        engine::Log().warn("{}: {}; no reminders are planned", NotificationConfig::kResourcePath, why);
        return {};
    }
    return ParseNotificationConfig(*doc);
}

}  // namespace game
