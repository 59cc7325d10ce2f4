// The write of the progress record every 2 seconds while a model is coloured, with every shipped
// model half done, on a save store file on disk. Main-thread time of the progress record
// service's write against the baseline of writing the whole record through the save store on
// the main thread (as the session once did), in the same run; and the time until the service's
// write is on disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/scenes/game_scene.h"

namespace {

using namespace game;

using bench::ContentDir;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    ModelRef played;  // the largest model: the one being coloured
    int playedPart0 = 0;
    int ids = 0;
    bool ok = false;

    ~Fixture() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Every shipped model opened once and half of each of its parts coloured, written to disk.
std::unique_ptr<Fixture> HalfDone() {
    auto f = std::make_unique<Fixture>();
    f->dir = std::filesystem::temp_directory_path() / ("marbles-record-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(f->dir);
    f->world = std::make_unique<engine::World>();
    engine::World& w = *f->world;
    w.Get<engine::SaveStore>().Open(f->dir / "save.db");
    auto& resources = w.Get<engine::ResourceStore>();
    resources.SetRoot(ContentDir());
    std::string why;
    auto source = LoadGameSceneSource(resources, &why);
    if (!source) return f;
    auto& records = w.Get<ProgressRecord>();
    records.SetUp(source->catalogue);
    int largest = 0;
    for (const auto& [cat, config] : source->catalogue.configs) {
        for (const auto& [model, pictures] : config.AssetModels) {
            auto t = source->loadTemplate(cat, model);
            if (!t) continue;
            std::vector<TypePart> parts;
            for (int k : t->PartTypes()) parts.push_back(TypePartFromIndex(k));
            if (!records.OpenModel(cat, model, parts)) continue;
            for (const TemplatePart& p : t->parts) {
                const int half = int(p.marbles.size()) / 2;
                for (int id = 0; id < half; ++id) records.MarbleColoured(TypePartFromIndex(p.typePart), id);
                f->ids += half;
            }
            if (t->MarbleCount() > largest) {
                largest = t->MarbleCount();
                f->played = {cat, model};
                f->playedPart0 = t->parts.empty() ? 0 : int(t->parts[0].marbles.size());
            }
        }
    }
    records.WriteNow();
    f->ok = f->ids > 0;
    return f;
}

void Report(benchmark::State& state, std::vector<double> samples, const std::string& prefix) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    state.counters[prefix + "median_us"] = at(0.5);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "max_us"] = samples.back();
}

void BM_RecordWrite(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    auto f = HalfDone();
    if (!f->ok) {
        state.SkipWithError("no shipped content");
        return;
    }
    engine::World& w = *f->world;
    auto& records = w.Get<ProgressRecord>();
    auto& store = w.Get<engine::SaveStore>();
    records.OpenModel(f->played.catergory, f->played.model, {});
    std::vector<double> wholeOnMain, serviceMain, serviceOnDisk;
    int next = f->playedPart0 / 2;
    for (auto _ : state) {
        // One more marble of the first part, then the write that is due.
        records.MarbleColoured(TypePart::Part_1, next++);
        auto t0 = Clock::now();
        ProgressRecordStore::Save(store, records.record());
        auto t1 = Clock::now();
        // Frames until the service's write falls due; the frame that writes is measured.
        const int writes = records.writes();
        auto frameStart = Clock::now(), frameEnd = frameStart;
        while (records.writes() == writes) {
            frameStart = Clock::now();
            w.Tick(0.25);
            frameEnd = Clock::now();
        }
        records.Flush();
        auto onDisk = Clock::now();
        wholeOnMain.push_back(Micros(t1 - t0));
        serviceMain.push_back(Micros(frameEnd - frameStart));
        serviceOnDisk.push_back(Micros(onDisk - frameStart));
        state.SetIterationTime(std::chrono::duration<double>(frameEnd - frameStart).count());
    }
    state.counters["ids"] = f->ids;
    Report(state, wholeOnMain, "baseline_whole_on_main_");
    Report(state, serviceMain, "service_main_thread_");
    Report(state, serviceOnDisk, "service_until_on_disk_");
    std::sort(wholeOnMain.begin(), wholeOnMain.end());
    std::sort(serviceMain.begin(), serviceMain.end());
    state.counters["service_vs_baseline"] = serviceMain[serviceMain.size() / 2] / wholeOnMain[wholeOnMain.size() / 2];
}
BENCHMARK(BM_RecordWrite)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
