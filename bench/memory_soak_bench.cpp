// Memory over a long play: every shipped model coloured to the end by auto-fill, then replayed
// from scratch, five rounds in one process: the game scene alone with the save store in
// memory (/0), and with the catalogue screens and the save store on disk, as a player has it (/1). Reports the heap in use and the resident size after round 1 and after
// the last round, and what the growth comes to per coloured marble. The baseline is round 1 of
// the same run: a flat line means later rounds allocate nothing that is kept.
//   memory_soak_bench [--benchmark_filter=...]   (MARBLES_SOAK_ROUNDS overrides the 5 rounds)
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/image_store.h"
#include "game/data/progress_record.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"

namespace {

using namespace game;

using bench::ContentDir;
using bench::kStep;

constexpr int kFramesPerModel = 60 * 60 * 30;  // a stuck model stops the run, not the machine

int Rounds() {
    const char* env = std::getenv("MARBLES_SOAK_ROUNDS");
    const int n = env ? std::atoi(env) : 5;
    return n >= 2 ? n : 5;
}

struct Memory {
    double heapMiB = 0;  // bytes the allocator has handed out and not got back
    double rssMiB = 0;
};

Memory Measure() {
    malloc_trim(0);  // what the allocator merely keeps cached is not growth
    const struct mallinfo2 info = mallinfo2();
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {double(info.uordblks + info.hblkhd) / (1 << 20), double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20)};
}

// Decoded pictures the UI holds (loaded once per path and kept).
double PictureMiB(engine::World& w) {
    const auto& images = w.Get<engine::ImageStore>();
    size_t bytes = 0;
    for (engine::TextureId id : images.Ids())
        if (const engine::Bitmap* b = images.Get(id)) bytes += b->rgba.capacity();
    return double(bytes) / (1 << 20);
}

GamePlayController& Session(engine::World& w) { return *FindGameScene(w)->session.Get(); }

void Ticks(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Tick(kStep);
}

// Opens the model, replays it from scratch if it is done, colours it to the end, leaves it.
// Returns the marbles coloured, or -1 when it could not be finished.
int ColourOnce(engine::World& w, const ModelRef& ref) {
    if (!OpenModelDirect(w, ref)) return -1;
    Ticks(w, 30);
    GamePlayController& s = Session(w);
    const auto& records = w.Get<ProgressRecord>();
    if (records.openRecord() && records.openRecord()->IsDone) {
        s.RessetModel();
        Ticks(w, 30);
    }
    s.OnClickButtonAutofill();
    int frames = 0;
    while (!AutoplayDone(w) && frames < kFramesPerModel) {
        w.Tick(kStep);
        ++frames;
    }
    if (!AutoplayDone(w)) return -1;
    int marbles = 0;
    for (const auto& [part, entry] : records.openRecord()->DataPartTheModel)
        if (entry) marbles += int(entry->listIdMarblesFillColor.size());
    CloseModelDirect(w);
    Ticks(w, 30);
    return marbles;
}

void BM_SoakAllModels(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        auto& resources = world->Get<engine::ResourceStore>();
        resources.SetRoot(ContentDir());
        std::string why;
        auto loaded = LoadGameSceneSource(resources, &why);
        if (!loaded) {
            state.SkipWithError(("no content: " + why).c_str());
            return;
        }
        const bool asPlayed = state.range(0) == 1;
        loaded->withScreens = asPlayed;
        char folder[] = "/tmp/marbles_soak_XXXXXX";
        if (asPlayed && (!mkdtemp(folder) || !world->Get<engine::SaveStore>().Open(std::string(folder) + "/save.db"))) {
            state.SkipWithError("no save folder");
            return;
        }
        std::vector<ModelRef> models;
        for (const auto& [cat, config] : loaded->catalogue.configs)
            for (const auto& [model, pictures] : config.AssetModels) models.push_back({cat, model});
        auto source = std::make_shared<const GameSceneSource>(std::move(*loaded));
        BuildGameScene(*world, source);
        world->Get<ProgressRecord>().SetUp(source->catalogue);

        const int rounds = Rounds();
        Memory first, last;
        double marblesAfterFirst = 0, marbles = 0;
        for (int round = 1; round <= rounds; ++round) {
            for (const ModelRef& ref : models) {
                const int n = ColourOnce(*world, ref);
                if (n < 0) {
                    state.SkipWithError("a model could not be finished");
                    return;
                }
                marbles += n;
            }
            const Memory now = Measure();
            std::fprintf(stderr, "round %d: %zu models, heap %.1f MiB, resident %.1f MiB, %zu objects, pictures %.1f MiB\n",
                         round, models.size(), now.heapMiB, now.rssMiB, world->ObjectCount(), PictureMiB(*world));
            if (round == 1) {
                first = now;
                marblesAfterFirst = marbles;
            }
            last = now;
        }
        if (asPlayed) {
            world.reset();
            std::filesystem::remove_all(folder);
        }
        const double later = marbles - marblesAfterFirst;
        state.counters["models"] = double(models.size());
        state.counters["rounds"] = rounds;
        state.counters["heap_round1_MiB"] = first.heapMiB;
        state.counters["heap_last_MiB"] = last.heapMiB;
        state.counters["rss_round1_MiB"] = first.rssMiB;
        state.counters["rss_last_MiB"] = last.rssMiB;
        state.counters["heap_last_vs_round1"] = first.heapMiB > 0 ? last.heapMiB / first.heapMiB : 0;
        state.counters["heap_B_per_marble_after_round1"] = later > 0 ? (last.heapMiB - first.heapMiB) * (1 << 20) / later : 0;
        state.counters["rss_B_per_marble_after_round1"] = later > 0 ? (last.rssMiB - first.rssMiB) * (1 << 20) / later : 0;
    }
}
BENCHMARK(BM_SoakAllModels)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
