/*
 * Game events are funnelled through Send, which hands them to the journal, if there is one, and
 * appends a JSON line to the uploader, if one was made. Awake prepares what those lines need: the
 * install id, the run id and the uploader, which Update then drives each frame. The first pause
 * after the services are ready also stores a date and reports the time played. Failures while
 * sending are logged and don't reach the caller.
 */
#include "game/services/analytics_manager.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <random>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/time/utc_text.h"
#include "game/data/persisted_keys.h"
#include "game/services/analytics_uploader.h"
#include "game/services/services.h"
#include "game/services/services_manager.h"
#include "sdk/analytics/analytics_log.h"

namespace game {

namespace {

// Stored under this key in the preferences; renaming it would give existing installs a new id.
const std::string kInstallIdKey = "analytics_install_id";

// Gives two lowercase hex digits per byte, so 16 bytes become 32 characters.
std::string RandomHex(int bytes) {
    std::random_device rd;
    std::string out;
    char buf[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", unsigned(rd() & 0xff));
        out += buf;
    }
    return out;
}

std::string NowIsoUtc(engine::World& world) { return engine::UtcText(world.wallClock().NowUnixSeconds()); }

// Runs an analytics step; whatever it throws is logged and goes no further.
template <typename Fn>
void Guard(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log().error("analytics: {}", e.what());
    } catch (...) {
        engine::Log().error("analytics: unknown failure");
    }
}

}  // namespace

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Awake() {
    auto& prefs = world().Get<engine::PrefStore>();
    if (prefs.HasKey(FIRSTTIME)) {
        const std::string stored = prefs.GetString(FIRSTTIME);
        // Text that fails this test leaves the member unset, so a later pause counts as the first
        // one again and overwrites the stored value.
        if (engine::IsUtcText(stored)) {
            firstTimeOnTheGame_ = stored;
        } else {
            engine::Log().error("analytics: \"{}\" holds \"{}\", which is no date this game wrote", FIRSTTIME, stored);
        }
    }
    // Start point for the seconds played that OnApplicationPause reports.
    timeStart_ = world().clock().realtimeSinceStartup();
    installId_ = prefs.GetString(kInstallIdKey);
    if (installId_.empty()) {
        installId_ = RandomHex(16);
        prefs.SetString(kInstallIdKey, installId_);
    }
    // Made anew at each Awake and not stored; it keeps line ids from different runs apart, since
    // the sequence number alone would not.
    runId_ = RandomHex(8);
    const ServiceSettings& settings = Services::Of(world()).settings();
    const auto& storeFile = world().Get<engine::SaveStore>().file();
    if (!settings.analytics.collectorUrl.empty()) {
        // Without a folder uploader_ stays null, and Send then stops after the journal and the
        // count.
        if (storeFile.empty()) {
            engine::Log().warn("analytics: no save folder for the upload queue; events are not uploaded");
        } else {
            uploader_ = std::make_unique<AnalyticsUploader>(world(), storeFile.parent_path() / "analytics" / "upload",
                                                            settings.analytics);
        }
    }
    Singleton::Awake();
    // Only the instance the singleton holds installs itself, so a second manager doesn't take over
    // the slot.
    if (I() == this) Services::Of(world()).analyticsSlot().Install(this);
}

void AnalyticsManager::Update() {
    if (uploader_) uploader_->Update();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (!paused || firstTimeOnTheGame_) return;
    ServicesManager* services = ServicesManager::Instance();
    // Nothing has been recorded at this point, so a later pause can still do it.
    if (!services || !services->isInitialized) return;
    Guard([&] {
        // Set before the preferences are written: if that throws, Guard logs it and this run
        // doesn't try again.
        firstTimeOnTheGame_ = NowIsoUtc(world());
        auto& prefs = world().Get<engine::PrefStore>();
        prefs.SetString(FIRSTTIME, *firstTimeOnTheGame_);
        prefs.Save();
        // Clamped at zero, then cut to whole seconds: 12.9 seconds played is sent as 12.
        const double played = std::max(0.0, world().clock().realtimeSinceStartup() - timeStart_);
        LogEventTimesInFirstSection(int64_t(played));
    });
}

// The journal comes first and shares one Guard with the rest, so an exception there also skips the
// count and the upload of that event.
void AnalyticsManager::Send(std::string_view kind, std::string_view name, const EventParams& params, bool toJournal) {
    Guard([&] {
        if (Analytics* journal = toJournal ? journal_.Get() : nullptr) {
            if (kind == "attribution") {
                journal->LogAttributionEvent(name);
            } else {
                journal->LogEvent(name, params);
            }
        }
        // Counts events that got past the journal step, whether or not an uploader exists; it says
        // nothing about delivery.
        ++sentCount_;
        if (!uploader_) return;
        nlohmann::ordered_json line;
        // The sequence number rises by one per line, so each id within a run is different.
        line["id"] = runId_ + "-" + std::to_string(++seq_);
        line["install"] = installId_;
        line["kind"] = kind;
        line["name"] = name;
        if (!params.empty()) line["params"] = sdk::AnalyticsLog::ParamsJson(params);
        // The level is the one set at the moment of sending; lines already appended keep their
        // older value.
        if (!userLevel_.empty()) line["user"] = {{"level", userLevel_}};
        line["time"] = NowIsoUtc(world());
        uploader_->Append(line.dump());
    });
}

void AnalyticsManager::LogEvent(std::string_view eventName) {
    engine::Log().info("LogEvent : {}", eventName);
    Send("event", eventName, {});
}

void AnalyticsManager::LogEvent(std::string_view eventName, const EventParams& params) {
    Send("event", eventName, params);
}

void AnalyticsManager::LogEventCheckPoint(std::string_view checkpoint) {
    // The journal keeps checkpoints apart; the service sees the one event name.
    Guard([&] {
        // Has its own Guard, so a failing journal doesn't keep the checkpoint from being uploaded.
        if (Analytics* journal = journal_.Get()) journal->LogEventCheckPoint(checkpoint);
    });
    // The false keeps Send from writing the checkpoint to the journal a second time.
    Send("event", AnalyticsEvent::LEVEL_CHECKPOINT + std::string(checkpoint), {}, false);
}

void AnalyticsManager::LogAttributionEvent(std::string_view name) { Send("attribution", name, {}); }

void AnalyticsManager::LogEventTimesInFirstSection(int64_t seconds) {
    Send("event", AnalyticsEvent::TIMES_PER_FIRST_SECTION, {{"timeplayed", std::to_string(seconds)}});
}

void AnalyticsManager::LogLevelStartEvent(const std::string& level) {
    Send("event", AnalyticsEvent::LEVEL_START, {{"level", level}});
}
// Sends the same event name as the variant with a level; with empty parameters the uploaded line
// has no "params" entry.
void AnalyticsManager::LogLevelStartNoParamEvent() { Send("event", AnalyticsEvent::LEVEL_START, {}); }
void AnalyticsManager::LogLevelCompleteEvent(const std::string& level) {
    Send("event", AnalyticsEvent::LEVEL_COMPLETE, {{"level", level}});
}
void AnalyticsManager::LogLevelCompleteNoParamEvent() { Send("event", AnalyticsEvent::LEVEL_COMPLETE, {}); }
void AnalyticsManager::LogLevelFailEvent(const std::string& level, const std::string& failCount) {
    Send("event", AnalyticsEvent::LEVEL_FAIL, {{"level", level}, {"failcount", failCount}});
}
void AnalyticsManager::LogLevelFailNoParamEvent() { Send("event", AnalyticsEvent::LEVEL_FAIL, {}); }

void AnalyticsManager::LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                                   const std::string& source) {
    Send("event", AnalyticsEvent::EARN_VIRTUAL_CURRENCY,
         {{"virtualCurrencyName", virtualCurrencyName}, {"value", value}, {"source", source}});
}

void AnalyticsManager::LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                                    const std::string& item_name) {
    Send("event", AnalyticsEvent::SPEND_VIRTUAL_CURRENCY,
         {{"virtualCurrencyName", virtualCurrencyName}, {"value", value}, {"item_name", item_name}});
}

// The parameters depend on which texts are given. Placement "home" with no error sends both keys,
// the error being empty; two empty texts send just an empty placement; an error without a
// placement sends the event name alone.
void AnalyticsManager::LogAdsEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& error) {
    if (!placement.empty()) {
        Send("event", eventName, {{"placement", placement}, {"error", error}});
    } else if (error.empty()) {
        Send("event", eventName, {{"placement", ""}});
    } else {
        Send("event", eventName, {});
    }
}

// Held in memory and added to uploaded lines only, not to journal entries; an empty text leaves
// "user" out again.
void AnalyticsManager::SetUserproperties(const std::string& level) { userLevel_ = level; }

nlohmann::ordered_json AnalyticsManager::State() const {
    nlohmann::ordered_json out;
    out["sent"] = sentCount_;
    // Null stands for no first date yet, and likewise below for no uploader, so both keys are
    // present in either case.
    out["firstTime"] = firstTimeOnTheGame_ ? nlohmann::ordered_json(*firstTimeOnTheGame_) : nullptr;
    out["upload"] = uploader_ ? uploader_->State() : nlohmann::ordered_json(nullptr);
    return out;
}

}  // namespace game
