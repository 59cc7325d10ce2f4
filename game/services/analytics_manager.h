#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/singleton.h"
#include "game/gameplay/seam_ref.h"
#include "game/services/analytics.h"
#include "game/services/reports_state.h"

namespace game {

class AnalyticsUploader;

// The fixed event names.
struct AnalyticsEvent {
    static inline const std::string LEVEL_START = "level_start";
    static inline const std::string LEVEL_COMPLETE = "level_complete";
    static inline const std::string LEVEL_FAIL = "level_fail";
    static inline const std::string EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static inline const std::string SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static inline const std::string TIMES_PER_FIRST_SECTION = "times_per_first_section";
    static inline const std::string LEVEL_CHECKPOINT = "level_checkpoint";
};

// The game's one door to analytics: every event goes to the journal of the scene (when one is
// set) and, with a collector in the settings, to the upload queue. Nothing it does can fail
// towards a caller. Events name the install by a random id and hold nothing else about the
// player or the machine.
class AnalyticsManager : public engine::Singleton<AnalyticsManager>, public Analytics, public ReportsState {
public:
    static inline const std::string FIRSTTIME = "FIRSTTIME";
    static AnalyticsManager* Instance() { return I(); }

    AnalyticsManager();
    ~AnalyticsManager() override;

    // The local journal the events are also written to (the scene's).
    void SetJournal(Analytics* journal) { journal_ = journal; }

    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, const EventParams& params) override;
    void LogEventCheckPoint(std::string_view checkpoint) override;
    void LogAttributionEvent(std::string_view name) override;
    void LogEventTimesInFirstSection(int64_t seconds);
    void LogLevelStartEvent(const std::string& level);
    void LogLevelStartNoParamEvent();
    void LogLevelCompleteEvent(const std::string& level);
    void LogLevelCompleteNoParamEvent();
    void LogLevelFailEvent(const std::string& level, const std::string& failCount);
    void LogLevelFailNoParamEvent();
    void LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                     const std::string& source);
    void LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                      const std::string& item_name);
    void LogAdsEvent(const std::string& eventName, const std::string& placement, const std::string& error);
    void SetUserproperties(const std::string& level);

    // The moment the first run first went to the background, once recorded (UTC, ISO 8601).
    const std::optional<std::string>& firstTimeOnTheGame() const { return firstTimeOnTheGame_; }
    const std::string& installId() const { return installId_; }
    AnalyticsUploader* uploader() { return uploader_.get(); }

    nlohmann::ordered_json State() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Send(std::string_view kind, std::string_view name, const EventParams& params, bool toJournal = true);

    SeamRef<Analytics> journal_;
    std::unique_ptr<AnalyticsUploader> uploader_;
    std::optional<std::string> firstTimeOnTheGame_;
    double timeStart_ = 0;  // monotonic seconds
    std::string installId_;
    std::string runId_;  // with the sequence number, each event's id
    std::string userLevel_;
    int64_t seq_ = 0;
    int64_t sentCount_ = 0;
};

}  // namespace game
