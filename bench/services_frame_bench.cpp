// What remote configuration and the analytics upload add to a frame on the main thread while
// they are busy (each against an idle frame of the same world), and what one analytics event
// costs the caller (against copying its line into a vector). The network is a server on the
// loopback interface in the same process; its work is on other threads and not counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "bench/bench_content.h"
#include "bench/bench_folder.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/services/analytics_manager.h"
#include "game/services/analytics_uploader.h"
#include "game/services/remote_config_control.h"
#include "game/services/services.h"
#include "tests/game/services/loopback_server.h"

namespace {

using bench::kStep;

// The test suite's loopback server, answering the fetch and taking every batch.
struct Loopback : game::test::LoopbackServer {
    Loopback() {
        OnGet("/remote.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ads_inters_loop": 45, "inter_ad_capping_time": 12})", "application/json");
        });
        OnPost("/events", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    }
};

// A world with the services of a start: stores on disk, settings, one persistent object.
struct ServicesWorld {
    explicit ServicesWorld(const char* name, game::ServiceSettings settings)
        : dir(std::string("marbles-services-bench-") + name) {
        engine::SetConsoleLogLevel(spdlog::level::off);
        world.Get<engine::SaveStore>().Open(dir.path() / "save.db");
        world.Get<engine::PrefStore>().Open(dir.path() / "prefs.db");
        game::Services::Of(world).SetSettings(std::move(settings));
        go = &world.CreateObject("Services");
    }
    bench::BenchFolder dir;  // first: it goes last, once everything that writes into it is gone
    engine::World world;
    engine::GameObject* go = nullptr;
};

void BM_IdleFrame(benchmark::State& state) {
    ServicesWorld w("idle", {});
    w.go->AddComponent<game::RemoteConfigControl>();
    w.go->AddComponent<game::AnalyticsManager>();
    for (int i = 0; i < 120; ++i) w.world.Tick(kStep);
    for (auto _ : state) w.world.Tick(kStep);
}
BENCHMARK(BM_IdleFrame);

// A fetch always under way: a new one starts in the frame after the last one was applied.
void BM_FrameWhileFetching(benchmark::State& state) {
    Loopback server;
    game::ServiceSettings settings;
    settings.remoteConfig.url = server.Url("/remote.json");
    ServicesWorld w("fetching", settings);
    auto& remote = w.go->AddComponent<game::RemoteConfigControl>();
    w.go->AddComponent<game::AnalyticsManager>();
    int fetches = 0;
    remote.OnFetchDone = [&] { ++fetches; };
    for (int i = 0; i < 120; ++i) w.world.Tick(kStep);
    remote.Init();
    for (auto _ : state) {
        if (!remote.fetching() && !remote.service()->busy()) remote.FetchDataAsync();
        w.world.Tick(kStep);
    }
    state.counters["fetches"] = fetches;
    state.counters["loop_time"] = remote.values.inter_ad_loop_time;
}
BENCHMARK(BM_FrameWhileFetching);

// An event every frame, uploaded to the collector in batches as they fill.
void BM_FrameWhileUploading(benchmark::State& state) {
    Loopback server;
    game::ServiceSettings settings;
    settings.analytics.collectorUrl = server.Url("/events");
    settings.analytics.batchSize = 20;
    ServicesWorld w("uploading", settings);
    w.go->AddComponent<game::RemoteConfigControl>();
    auto& analytics = w.go->AddComponent<game::AnalyticsManager>();
    for (int i = 0; i < 120; ++i) w.world.Tick(kStep);
    for (auto _ : state) {
        analytics.LogEvent("pick_model_Car");
        w.world.Tick(kStep);
    }
    state.counters["sent"] = double(analytics.uploader()->State()["sent"].get<int64_t>());
    state.counters["queued"] = double(analytics.uploader()->queued());
}
BENCHMARK(BM_FrameWhileUploading);

void BM_BaselineCopyALine(benchmark::State& state) {
    std::vector<std::string> lines;
    const std::string line = R"({"id":"0123456789abcdef-1","kind":"event","name":"pick_model_Car"})";
    for (auto _ : state) {
        lines.push_back(line);
        if (lines.size() == 4096) lines.clear();
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_BaselineCopyALine);

void BM_EventAppend(benchmark::State& state) {
    game::ServiceSettings settings;
    settings.analytics.collectorUrl = "http://127.0.0.1:9/events";  // nobody there: the queue only grows
    ServicesWorld w("append", settings);
    auto& analytics = w.go->AddComponent<game::AnalyticsManager>();
    w.world.Tick(kStep);
    int64_t n = 0;
    for (auto _ : state) {
        analytics.LogEvent("pick_model_Car");
        if (++n % 4096 == 0) {
            state.PauseTiming();
            w.world.Tick(kStep);  // hands the lines to the worker
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_EventAppend);

}  // namespace
