#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/background_worker.h"
#include "game/services/service_settings.h"

namespace engine {
class World;
}

namespace game {

class EventQueueFile;

// Sends analytics events to the collector: each event goes into a queue on disk (by the
// worker, so a frame only hands over a line) and batches are posted as JSON lines, oldest
// first, through the fault injector's "analytics.upload". A failed batch waits 1, 2, 4... s of
// real time (at most the settings' longest wait) and is sent again; a batch the collector
// refuses outright (4xx) is dropped with a log line. Events carry ids, so a collector can drop
// the rare repeat of a batch sent just before a kill.
class AnalyticsUploader {
public:
    AnalyticsUploader(engine::World& world, std::filesystem::path queueDir, ServiceSettings::Analytics settings);
    ~AnalyticsUploader();

    void Append(std::string line);
    // Once a frame: hands new lines to the worker, starts a batch when one is due, takes answers.
    void Update();

    size_t queued() const { return onDisk_ + fresh_.size(); }
    bool uploading() const { return uploading_; }
    bool idle() const { return !uploading_ && fresh_.empty() && worker_.outstanding() == 0; }
    nlohmann::ordered_json State() const;

private:
    struct Result;
    void StartBatch(double now);
    void Finished(const Result& result, double now);
    void Failed(const std::string& why, double now);

    engine::World& world_;
    ServiceSettings::Analytics settings_;
    std::shared_ptr<EventQueueFile> queue_;
    std::vector<std::string> fresh_;
    size_t onDisk_ = 0;
    bool uploading_ = false;
    double uploadStarted_ = 0;
    double nextAttempt_ = 0;
    int failures_ = 0;
    int64_t sent_ = 0;
    std::string lastError_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    BackgroundWorker worker_;
};

}  // namespace game
