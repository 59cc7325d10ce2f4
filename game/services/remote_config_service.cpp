/*
 * Fetches the tunable values on a worker thread and keeps them in three layers: defaults_,
 * fetched_ and active_. StartFetch reads the source and returns an Answer, Finish turns that into
 * info_ and fetched_, and ActivateAsync merges fetched_ into active_, where GetValue looks first.
 * Until activation, a fetch changes nothing that readers see. Pump has to run each frame, or
 * finished work never reaches Finish.
 */
#include "game/services/remote_config_service.h"

#include <charconv>
#include <ctime>
#include <sstream>

#include "engine/core/bounded_json.h"
#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "engine/resources/small_file.h"
#include "game/services/http_client.h"
#include "game/services/services.h"

namespace game {

namespace {

constexpr int64_t kDefaultThrottleSeconds = 60;

}  // namespace

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::NoFetchYet: return "none";
        case LastFetchStatus::Pending: return "pending";
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::FailureThrottled: return "throttled";
        case LastFetchStatus::Failure: return "failure";
    }
    return "?";
}

int64_t RetryAfterEnd(const std::string& header, int64_t now) {
    int64_t seconds = 0;
    auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), seconds);
    // Taken as seconds only if the whole header is a number: with now = 1000, "120" gives 1120.
    // "120s", a negative or an overflowing number falls through to the date form, fails there and
    // ends at now + 60. The cap of seven days keeps a huge number from blocking fetches for good
    // or overflowing the sum.
    if (!header.empty() && ec == std::errc() && end == header.data() + header.size() && seconds >= 0)
        return now + std::min<int64_t>(seconds, 7 * 86400);
    std::tm tm{};
    std::istringstream in(header);
    // HTTP dates use English day and month names, whatever locale the process runs in.
    in.imbue(std::locale::classic());
    in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
    if (!in.fail()) {
        // timegm reads the fields as UTC; mktime would shift them by the local time zone.
        const int64_t at = int64_t(timegm(&tm));
        // A date already past becomes now, which means no wait at all.
        return std::clamp<int64_t>(at, now, now + 7 * 86400);
    }
    return now + kDefaultThrottleSeconds;
}

// What the worker found at the source.
struct RemoteConfigService::Answer {
    // Starts as Failed, so the early returns in StartFetch need only fill in the error.
    enum class Kind { Values, NotModified, Throttled, Failed } kind = Kind::Failed;
    nlohmann::json values;
    std::string etag;
    std::string retryAfter;
    std::string error;
};

RemoteConfigService::RemoteConfigService(engine::World& world, RemoteConfigSource source)
    : world_(world), source_(std::move(source)) {}

RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::SetDefaults(nlohmann::json defaults) {
    // Anything but an object is ignored, which keeps defaults_ searchable by key.
    if (defaults.is_object()) defaults_ = std::move(defaults);
}

// The pointer leads into active_ or defaults_, so use it before the next activation or
// SetDefaults.
const nlohmann::json* RemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &*it;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &*it;
    return nullptr;
}

template <typename Fn>
auto RemoteConfigService::Guarded(Fn fn) const {
    // Holds only a weak reference to alive_, which dies with the service; after that the wrapped
    // call does nothing.
    return [alive = std::weak_ptr<int>(alive_), fn = std::move(fn)](auto&&... args) {
        if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
    };
}

void RemoteConfigService::Pump() { worker_.Pump(world_.clock().frameCount()); }

void RemoteConfigService::FetchAsync(std::function<void(FetchOutcome)> done) {
    const int64_t now = world_.wallClock().NowUnixSeconds();
    // With an end at 1120, a call at 1100 fails without a request and a call at 1120 goes out.
    // info_ stays as it was, so the caller can still read the throttle end.
    if (info_.status == LastFetchStatus::FailureThrottled && now < info_.throttledEndUnix) {
        // Still throttled: the server is not asked again.
        Services::Of(world_).nextFrame().Post(Guarded([done] { done(FetchOutcome::Faulted); }));
        return;
    }
    info_.status = LastFetchStatus::Pending;
    // The first callback starts the real fetch. The second takes an injected error and reports it
    // through Fail a frame later, so done does not run inside this call.
    Services::Of(world_).faults().Deliver(
        "remote_config.fetch", Guarded([this, done] { StartFetch(done); }),
        [this, done](int code, const std::string& text) {
            Services::Of(world_).nextFrame().Post(
                Guarded([this, done, why = "error " + std::to_string(code) + ": " + text] { Fail(why, done); }));
        });
}

void RemoteConfigService::StartFetch(std::function<void(FetchOutcome)> done) {
    // The worker gets its own copy and touches no member of the service from its thread.
    RemoteConfigSource source = source_;
    worker_.Run<Answer>(
        world_.clock().frameCount(),
        [source]() -> Answer {
            Answer a;
            std::string text;
            if (!source.url.empty()) {
                HttpHeaders headers;
                if (!source.etag.empty()) headers.emplace_back("If-None-Match", source.etag);
                HttpResponse r = HttpGet(source.url, headers, source.timeoutSeconds);
                if (!r.answered()) {
                    a.error = r.timedOut ? "timed out after " + std::to_string(source.timeoutSeconds) + " s (" + r.error + ")"
                                         : r.error;
                    return a;
                }
                if (r.status == 304) {
                    a.kind = Answer::Kind::NotModified;
                    // A 304 brings no values, so the ETag that was sent is carried on and
                    // activation does not blank it.
                    a.etag = source.etag;
                    return a;
                }
                // The one status that leads to a waiting period. Others, such as 503, are plain
                // failures and the next fetch may go out at once.
                if (r.status == 429) {
                    a.kind = Answer::Kind::Throttled;
                    a.retryAfter = r.Header("retry-after");
                    return a;
                }
                if (r.status != 200) {
                    a.error = "HTTP " + std::to_string(r.status);
                    return a;
                }
                a.etag = r.Header("etag");
                text = std::move(r.body);
            } else if (!source.file.empty()) {
                std::string why;
                if (!engine::ReadSmallFile(source.file, kMaxRemoteAnswerBytes, text, &why)) {
                    a.error = "cannot read " + source.file + " (" + why + ")";
                    return a;
                }
            } else {
                a.error = "no remote configuration source in the settings";
                return a;
            }
            // Set in advance for the case where parsing is skipped: a text of 1048577 bytes is
            // reported as too large, one of 1048576 is still parsed. A failed parse puts its own
            // reason here.
            std::string why = "larger than " + std::to_string(kMaxRemoteAnswerBytes) + " bytes";
            auto doc = text.size() <= kMaxRemoteAnswerBytes ? engine::ParseBoundedJson(text, &why) : std::nullopt;
            if (!doc || !doc->is_object()) {
                a.error = "the answer is not a JSON object" + (doc ? std::string() : " (" + why + ")");
                return a;
            }
            a.kind = Answer::Kind::Values;
            a.values = std::move(*doc);
            return a;
        },
        [this, done](Answer answer) { Finish(answer, done); });
}

// Records the result in info_ before calling done, because the callback reads info(). After a 304
// fetched_ is an empty object, not null; null means nothing is waiting, so an unchanged answer
// still activates successfully.
void RemoteConfigService::Finish(const Answer& a, const std::function<void(FetchOutcome)>& done) {
    const int64_t now = world_.wallClock().NowUnixSeconds();
    switch (a.kind) {
        case Answer::Kind::Values:
        case Answer::Kind::NotModified:
            // Not modified: the values cached with that ETag are the server's; nothing to change.
            fetched_ = a.kind == Answer::Kind::Values ? a.values : nlohmann::json::object();
            fetchedEtag_ = a.etag;
            info_ = {LastFetchStatus::Success, now, 0, {}};
            done(FetchOutcome::Completed);
            return;
        case Answer::Kind::Throttled:
            info_ = {LastFetchStatus::FailureThrottled, 0, RetryAfterEnd(a.retryAfter, now), "HTTP 429"};
            done(FetchOutcome::Faulted);
            return;
        case Answer::Kind::Failed: Fail(a.error, done); return;
    }
}

// Leaves fetched_ and active_ alone: readers keep their values, and an earlier fetch not yet
// activated can still be activated.
void RemoteConfigService::Fail(const std::string& why, const std::function<void(FetchOutcome)>& done) {
    engine::Log().warn("remote config: {}", why);
    info_ = {LastFetchStatus::Failure, 0, 0, why};
    done(FetchOutcome::Faulted);
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    Services::Of(world_).faults().Deliver(
        "remote_config.activate",
        Guarded([this, done] {
            Services::Of(world_).nextFrame().Post(Guarded([this, done] {
                // Checked when the queued call runs, not when activation was asked for.
                const bool changed = !fetched_.is_null();
                if (changed) {
                    // Merges instead of replacing: active {a:1, b:2} with fetched {b:3} becomes
                    // {a:1, b:3}, so a key the server stops sending keeps its last value for this
                    // run.
                    for (const auto& [key, value] : fetched_.items()) active_[key] = value;
                    activeEtag_ = fetchedEtag_;
                    // Marks the set as used; activating again without a new fetch reports false.
                    fetched_ = nullptr;
                }
                done(changed);
            }));
        }),
        [this, done](int code, const std::string& text) {
            engine::Log().warn("remote config: activation failed ({} {})", code, text);
            // fetched_ is kept, so a later activation can still succeed.
            Services::Of(world_).nextFrame().Post(Guarded([done] { done(false); }));
        });
}

}  // namespace game
