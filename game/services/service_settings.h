#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// What the settings file (--settings FILE, JSON) tells the outside services. Keys, ids and
// addresses live here and nowhere in code; every field has a default that keeps the game
// playable offline.
struct ServiceSettings {
    struct RemoteConfig {
        std::string url;              // a JSON document of remote keys; empty: the local file
        std::string file;             // the local source when there is no url
        double timeoutSeconds = 10;
    } remoteConfig;
    struct Analytics {
        std::string collectorUrl;     // empty: events stay in the local journal
        int batchSize = 50;
        int queueMaxEvents = 10000;   // the oldest go first beyond this
        double retryMaxSeconds = 300; // the longest wait between upload attempts
    } analytics;
    struct Ads {
        std::string sdkKey;
        std::string interstitialUnit;
        std::string rewardedUnit;
        std::string bannerUnit;
        std::string mrecUnit;
        std::string openAdUnit;       // the default of OPEN_AD_UNIT_ID before any fetch
        std::string nativeAdUnit;     // the default of NATIVE_AD_UNIT_ID before any fetch
        std::string secondInterstitialUnit;  // the second network's own units
        std::string secondRewardedUnit;
        std::string revenuePlatform;  // "ad_platform" of the revenue events
    } ads;
    struct Attribution {
        std::string devKey;           // empty: attribution is not started
        std::string appId;
    } attribution;
    struct Network {
        // "probe": ask the system (the default in a window; headless runs stay online), "on"
        // or "off": the device reports that whatever the system says.
        std::string mode;
        std::string host;  // a service host the probe must reach; empty: interfaces only
        int port = 443;
    } network;
    struct Store {
        std::string pageUrl;  // the game's page in the store; empty: nowhere to send a rating
    } store;
    // Faults set at start, each "OPERATION MODE ARGS..." as the script command takes them.
    std::vector<std::string> faults;
};

// Reads the settings from a JSON object. Each unknown key or value of the wrong type is one
// line in `problems` naming it, and that setting keeps its default; a relative file path is
// taken from `baseDir`.
ServiceSettings ParseServiceSettings(const nlohmann::json& doc, const std::filesystem::path& baseDir,
                                     std::vector<std::string>& problems);

// Reads the settings file. A file that is missing, larger than kMaxSettingsFileBytes, not JSON
// or nested deeper than any setting needs is one problem and all defaults.
inline constexpr uint64_t kMaxSettingsFileBytes = 1u << 20;
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, std::vector<std::string>& problems);

}  // namespace game
