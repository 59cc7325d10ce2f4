/*
 * Moves event lines from memory to the queue file and on to the collector without holding up a
 * frame. Update hands the lines in fresh_ to the worker and starts a batch when one is due; the
 * batch ends in Finished or Failed, which clear uploading_ and set nextAttempt_ for the following
 * one. Worker jobs capture the shared queue and copies of the settings, not the uploader; the
 * completions that change its members run in Pump, on the thread that calls Update.
 */
#include "game/services/analytics_uploader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/services/event_queue_file.h"
#include "game/services/http_client.h"
#include "game/services/services.h"

namespace game {

namespace {

// An upload that has not answered in this long counts as failed (a worker waits at most its
// timeout for each step).
constexpr double kNoAnswerSeconds = 60;

}  // namespace

// What the worker's job hands to Finished. Retry is the default, so an outcome that is neither a
// success nor a refusal only has to fill in the error.
struct AnalyticsUploader::Result {
    enum class Kind { Sent, Retry, Refused } kind = Kind::Retry;
    size_t lines = 0;
    size_t remaining = 0;
    std::string error;
};

AnalyticsUploader::AnalyticsUploader(engine::World& world, std::filesystem::path queueDir,
                                     ServiceSettings::Analytics settings)
    : world_(world), settings_(std::move(settings)) {
    auto queue = std::make_shared<EventQueueFile>(std::move(queueDir));
    queue_ = queue;
    // Lines left by an earlier run count from the start, so they can be uploaded before any new
    // event arrives.
    onDisk_ = queue->Pending();
}

// worker_ is the last member and so is destroyed first: its thread is joined while the other
// members still exist.
AnalyticsUploader::~AnalyticsUploader() = default;

// fresh_ has no lock, so this belongs on the thread that calls Update.
void AnalyticsUploader::Append(std::string line) { fresh_.push_back(std::move(line)); }

void AnalyticsUploader::Update() {
    const int64_t frame = world_.clock().frameCount();
    const double now = world_.clock().realtimeSinceStartup();
    if (!fresh_.empty()) {
        auto lines = std::make_shared<std::vector<std::string>>(std::move(fresh_));
        fresh_.clear();
        // Counted before the write happens, so a batch may start in this same Update: the worker
        // runs jobs in order and appends these lines before a later job peeks.
        onDisk_ += lines->size();
        const size_t cap = size_t(settings_.queueMaxEvents);
        worker_.Run<size_t>(
            frame,
            [queue = queue_, lines, cap] {
                queue->Append(*lines, cap);
                return queue->Pending();
            },
            [this](size_t pending) { onDisk_ = pending + fresh_.size(); });
    }
    // A delivery that called neither of its callbacks would otherwise leave uploading_ set and
    // hold back every later batch.
    if (uploading_ && now - uploadStarted_ > kNoAnswerSeconds) {
        Failed("no answer", now);
    }
    // Without a collector address the events still go to disk but no batch starts.
    if (!settings_.collectorUrl.empty() && !uploading_ && onDisk_ > 0 && now >= nextAttempt_) StartBatch(now);
    worker_.Pump(frame);
}

void AnalyticsUploader::StartBatch(double now) {
    uploading_ = true;
    uploadStarted_ = now;
    // The delivery callbacks hold a bare this and may run after the uploader is gone; the weak
    // pointer no longer locks then, and they do nothing.
    const std::weak_ptr<int> alive = alive_;
    Services::Of(world_).faults().Deliver(
        "analytics.upload",
        [this, alive] {
            if (!alive.lock()) return;
            const auto url = settings_.collectorUrl;
            const size_t batch = size_t(settings_.batchSize);
            const double timeout = 10;
            worker_.Run<Result>(
                world_.clock().frameCount(),
                [queue = queue_, url, batch, timeout] {
                    Result r;
                    EventQueueFile::Batch b = queue->Peek(batch);
                    // No whole, non-empty line lies past the cursor. Committing still skips blank
                    // lines, and Sent with zero lines adds nothing to sent_.
                    if (b.lines.empty()) {
                        queue->Commit(b.end);
                        r.kind = Result::Kind::Sent;
                        return r;
                    }
                    std::string body;
                    for (const auto& l : b.lines) body += l + '\n';
                    HttpResponse res = HttpPost(url, body, "application/x-ndjson", timeout);
                    r.lines = b.lines.size();
                    if (res.status >= 200 && res.status < 300) {
                        r.kind = Result::Kind::Sent;
                        queue->Commit(b.end);
                    } else if (res.status >= 400 && res.status < 500 && res.status != 408 && res.status != 429) {
                        // Sending the same body again would most likely be refused again, so the
                        // cursor moves past the batch to let later events through. For example 400
                        // drops it, while 408, 429 and 503 keep it for another try.
                        r.kind = Result::Kind::Refused;
                        r.error = "HTTP " + std::to_string(res.status);
                        queue->Commit(b.end);
                    } else {
                        // No commit here: the cursor stays put and the next Peek reads the same
                        // lines again.
                        r.error = res.answered() ? "HTTP " + std::to_string(res.status) : res.error;
                    }
                    r.remaining = queue->Pending();
                    return r;
                },
                [this](Result r) { Finished(r, world_.clock().realtimeSinceStartup()); });
        },
        [this, alive](int code, const std::string& text) {
            if (alive.lock()) Failed("error " + std::to_string(code) + ": " + text, world_.clock().realtimeSinceStartup());
        });
}

void AnalyticsUploader::Finished(const Result& r, double now) {
    uploading_ = false;
    onDisk_ = r.remaining + fresh_.size();
    switch (r.kind) {
        case Result::Kind::Sent:
            sent_ += int64_t(r.lines);
            failures_ = 0;
            // Due at once, so a backlog drains batch after batch without a pause.
            nextAttempt_ = now;
            return;
        case Result::Kind::Refused:
            engine::Log().warn("analytics: the collector refused {} events ({}); they are dropped", r.lines, r.error);
            nextAttempt_ = now;
            return;
        case Result::Kind::Retry: Failed(r.error, now); return;
    }
}

void AnalyticsUploader::Failed(const std::string& why, double now) {
    uploading_ = false;
    ++failures_;
    lastError_ = why;
    // The first failure waits 2^0 = 1 s and the fourth 2^3 = 8 s, up to retryMaxSeconds. Holding
    // the exponent to 20 keeps the power finite however long the failures go on.
    const double wait = std::min(settings_.retryMaxSeconds, std::pow(2.0, std::min(failures_ - 1, 20)));
    nextAttempt_ = now + wait;
    engine::Log().warn("analytics: upload failed ({}); next try in {} s", why, wait);
}

nlohmann::ordered_json AnalyticsUploader::State() const {
    nlohmann::ordered_json out;
    out["collector"] = settings_.collectorUrl.empty() ? nlohmann::ordered_json(nullptr)
                                                     : nlohmann::ordered_json(settings_.collectorUrl);
    out["queued"] = queued();
    out["sent"] = sent_;
    out["uploading"] = uploading_;
    out["failures"] = failures_;
    // A later success does not clear lastError_, so it can appear beside a failure count of 0.
    if (!lastError_.empty()) out["lastError"] = lastError_;
    return out;
}

}  // namespace game
