#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/document.h"
#include "game/notifications/noti_type.h"

namespace engine {
class ResourceStore;
}

namespace game {

// One kind of reminder with its channel and texts, as the content asset gives it.
struct NotiData {
    std::string channelID;
    std::string channelName;
    std::string channelDes;
    bool canShowBadge = false;
    bool canBypassDnd = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> virationPattern;
    int explicitID = 0;
    std::string title;
    std::vector<std::string> content;  // candidate bodies, one picked at random
    std::string group;
    std::string smallIconName;
    std::string largeIconName;
    NotiType notiType = NotiType::NONE;

    const std::string& ChannelID() const { return channelID; }
    const std::string& Title() const { return title; }
};

// The reminder texts and channels ("Data/NotificationConfig").
struct NotificationConfig {
    static constexpr const char* kResourcePath = "Data/NotificationConfig";

    std::vector<NotiData> dataList;

    // The first record of that kind, or none.
    const NotiData* FindByType(NotiType type) const;
};

// Reads the asset's document; records that are not usable (no channel, an unknown kind,
// a field of the wrong type) are left out and logged with their index.
NotificationConfig ParseNotificationConfig(const engine::Document& doc);
// From the resource store; an empty config (logged) when the asset is missing or malformed.
NotificationConfig LoadNotificationConfig(const engine::ResourceStore& resources);

}  // namespace game
