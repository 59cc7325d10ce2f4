// Durable saves of a large progress record: the whole record written as one value after
// a small change, as the game does when a session ends or the app loses focus.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

namespace {

using engine::Document;
using Clock = std::chrono::steady_clock;

// Categories -> models -> parts -> coloured marble ids, 20,000 ids in all.
Document ProgressRecord(int totalIds) {
    const std::vector<std::pair<const char*, int>> categories = {
        {"Vehicle", 6}, {"Rainbow_Friends", 5}, {"Poppy_Playtime", 4}, {"Marvel_Comic", 2}, {"DC_Comic", 1}, {"Special", 2}};
    // BM_DurableSave walks the same six parts and the four Poppy_Playtime models by name, so a
    // change to either count must be made there too.
    const int parts = 6;
    int models = 0;
    for (auto& c : categories) models += c.second;
    int perPart = totalIds / (models * parts);
    // What the division drops is handed out one id at a time. For 20,000 ids the 20 models have
    // 120 parts, so perPart is 166 and left is 80: the first 80 parts get 167 ids and the rest
    // 166.
    int left = totalIds - perPart * models * parts;
    Document root;
    Document& cats = root["Catergorys"];
    int next = 0;
    for (auto& [name, count] : categories) {
        Document& all = cats[name]["DataAll"];
        for (int m = 0; m < count; ++m) {
            Document& model = all[std::string(name) + "_model" + std::to_string(m)];
            model["IsPlay"] = true;
            model["IsDone"] = false;
            model["IsLock"] = false;
            Document& partMap = model["DataPartTheModel"];
            for (int p = 0; p < parts; ++p) {
                Document& part = partMap["part" + std::to_string(p)];
                Document ids = Document::array();
                int n = perPart + (left-- > 0 ? 1 : 0);
                // 7919 shares no factor with 11000, so the ids are scattered, stay below 11000 and
                // repeat only after 11,000 of them. The product must fit an int, which holds up to
                // about 271,000 ids.
                for (int i = 0; i < n; ++i) ids.push_back((next++ * 7919) % 11000);
                part["listIdMarblesFillColor"] = std::move(ids);
                part["IsShow"] = true;
            }
        }
    }
    return root;
}

std::filesystem::path BenchFile(const char* name) {
    // The process id keeps runs going on at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("marbles-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

void Cleanup(const std::filesystem::path& file) {
    std::error_code ec;
    // Removes the whole folder, not just this file, so nothing else in it may still be needed. A
    // failure lands in ec and is ignored.
    std::filesystem::remove_all(file.parent_path(), ec);
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Takes the samples by value, so sorting them here leaves the caller's vector in its own order.
void Percentiles(benchmark::State& state, std::vector<double> samples, const char* prefix) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    // Picks a measured sample without interpolating: with 1500 samples, 0.5 gives index 750 and
    // 0.99 gives 1485. The min keeps a q of 1 inside the vector.
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    state.counters[std::string(prefix) + "median_us"] = at(0.5);
    state.counters[std::string(prefix) + "p99_us"] = at(0.99);
    state.counters[std::string(prefix) + "max_us"] = samples.back();
    state.counters[std::string(prefix) + "over_4ms"] =
        double(std::count_if(samples.begin(), samples.end(), [](double us) { return us > 4000; }));
}

// Each save follows one more marble coloured in the part being played. The baseline is
// turning the same record into text, measured on the same record each time.
void BM_DurableSave(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    auto file = BenchFile("save.db");
    std::vector<double> saves, dumps;
    {
        // This scope destroys the world before Cleanup deletes the folder that holds its file.
        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        store.Open(file);
        Document record = ProgressRecord(20000);
        // Saved once untimed, so that every timed save replaces a record already in the store.
        store.Save("DataProgressModels", record);
        int step = 0;
        for (auto _ : state) {
            // The player moves through the models in the middle of the record.
            Document& model = record["Catergorys"]["Poppy_Playtime"]["DataAll"]
                                    ["Poppy_Playtime_model" + std::to_string((step / 120) % 4)];
            // Ids from 20000 up cannot repeat a generated one, and the record grows by one id per
            // iteration.
            model["DataPartTheModel"]["part" + std::to_string((step / 20) % 6)]["listIdMarblesFillColor"].push_back(
                20000 + step);
            ++step;
            auto t0 = Clock::now();
            benchmark::DoNotOptimize(engine::DumpDocument(record));
            auto t1 = Clock::now();
            store.Save("DataProgressModels", record);
            auto t2 = Clock::now();
            dumps.push_back(Micros(t1 - t0));
            saves.push_back(Micros(t2 - t1));
            // Only the save counts as the iteration's time; the edit and the text dump stay out of
            // it.
            state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        }
    }
    Percentiles(state, saves, "save_");
    Percentiles(state, dumps, "text_only_");
    // Percentiles sorted copies, so both vectors need sorting here before their middle elements
    // are medians.
    std::sort(saves.begin(), saves.end());
    std::sort(dumps.begin(), dumps.end());
    state.counters["save_vs_text_only"] = saves[saves.size() / 2] / dumps[dumps.size() / 2];
    Cleanup(file);
}
BENCHMARK(BM_DurableSave)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

// Reading the record back as the game does at start-up, against parsing its text alone.
void BM_Load(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    auto file = BenchFile("load.db");
    {
        // One world writes the record and a second one opens the file, so the loads do not start
        // from the store object that saved it.
        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        store.Open(file);
        store.Save("DataProgressModels", ProgressRecord(20000));
    }
    std::vector<double> loads, parses;
    {
        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        store.Open(file);
        // ProgressRecord gives the same result for the same total, so this text holds the same
        // content as the saved record.
        std::string text = engine::DumpDocument(ProgressRecord(20000));
        for (auto _ : state) {
            auto t0 = Clock::now();
            auto record = store.Load<Document>("DataProgressModels");
            auto t1 = Clock::now();
            auto parsed = engine::ParseDocument(text);
            auto t2 = Clock::now();
            if (!record || !parsed) state.SkipWithError("load failed");
            loads.push_back(Micros(t1 - t0));
            parses.push_back(Micros(t2 - t1));
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
    }
    Percentiles(state, loads, "load_");
    Percentiles(state, parses, "parse_only_");
    Cleanup(file);
}
BENCHMARK(BM_Load)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
