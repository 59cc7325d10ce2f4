#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/background_worker.h"

namespace engine {
class World;
}

namespace game {

// How a fetch call ended, as its task reports it.
enum class FetchOutcome { Completed, Faulted, Cancelled };
// The service's record of the last fetch.
enum class LastFetchStatus { NoFetchYet, Pending, Success, FailureThrottled, Failure };
const char* ToString(LastFetchStatus status);

struct LastFetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    int64_t fetchTimeUnix = 0;      // Success: when the values were fetched (wall clock)
    int64_t throttledEndUnix = 0;   // FailureThrottled: no fetch reaches the server before this
    std::string error;              // Failure: why
};

// Twelve short values come in far less; a bigger answer is refused before it is parsed.
inline constexpr size_t kMaxRemoteAnswerBytes = 1u << 20;

// Where the tunable values come from: an HTTP(S) address serving one JSON object of remote
// keys, or, with no address, a local JSON file of the same form.
struct RemoteConfigSource {
    std::string url;
    std::string file;
    double timeoutSeconds = 10;
    std::string etag;  // of the values cached by the last successful fetch (If-None-Match)
};

// The remote configuration service: defaults, one fetch at a time on a worker thread with its
// answer on the main thread at a later frame, and activation of what was fetched. The outside
// operations "remote_config.fetch" and "remote_config.activate" go through the fault injector.
class RemoteConfigService {
public:
    RemoteConfigService(engine::World& world, RemoteConfigSource source);
    ~RemoteConfigService();

    void SetDefaults(nlohmann::json defaults);
    // Asks the source (never a cached answer); `done` runs on the main thread at a later frame.
    void FetchAsync(std::function<void(FetchOutcome)> done);
    // Makes the last fetched values the ones read; `done` runs at a later frame.
    void ActivateAsync(std::function<void(bool activated)> done);
    const LastFetchInfo& info() const { return info_; }
    // The activated value under `key`, else its default; null when neither exists.
    const nlohmann::json* GetValue(const std::string& key) const;
    // The ETag of the activated values (empty when the source sent none).
    const std::string& activeEtag() const { return activeEtag_; }
    const RemoteConfigSource& source() const { return source_; }

    // Hands finished work to the main thread; call once a frame.
    void Pump();
    bool busy() const { return worker_.outstanding() > 0; }

private:
    struct Answer;
    void StartFetch(std::function<void(FetchOutcome)> done);
    void Finish(const Answer& answer, const std::function<void(FetchOutcome)>& done);
    void Fail(const std::string& why, const std::function<void(FetchOutcome)>& done);
    // A callback that does nothing once this service is gone (queued calls may outlive it).
    template <typename Fn>
    auto Guarded(Fn fn) const;

    engine::World& world_;
    RemoteConfigSource source_;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json fetched_;
    std::string fetchedEtag_;
    nlohmann::json active_ = nlohmann::json::object();
    std::string activeEtag_;
    LastFetchInfo info_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    BackgroundWorker worker_;
};

// A Retry-After header as the wall-clock second it ends (seconds or an HTTP date); `now` + 60
// when it is missing or unreadable.
int64_t RetryAfterEnd(const std::string& header, int64_t now);

}  // namespace game
