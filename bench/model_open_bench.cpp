// Opening a model: template text -> prepared template -> instance -> restore from a record with
// half its marbles coloured; and writing and reading the whole progress record. Each group has a
// baseline in the same run (touching every marble once), so results read as ratios.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "bench/bench_folder.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/catalogue_paths.h"
#include "game/data/data_asset.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"
#include "game/data/resource_json_reader.h"
#include "game/model/model_factory.h"
#include "game/model/model_listing.h"
#include "game/model/model_spheres.h"
#include "game/model/template_loader.h"

namespace {

using namespace game;

using bench::ContentDir;

// Bytes in use in the malloc arenas. Blocks that malloc maps on their own are counted in hblkhd,
// not here, and OpenModel uses only the difference between two readings.
size_t LiveHeapBytes() { return mallinfo2().uordblks; }

// A model of `marbles` marbles in 10 parts, 12 colours, on a grid.
ModelTemplate Synthetic(int marbles) {
    ModelTemplate t;
    t.type = "Hulk";
    t.positionMarkers = {{0, 3, 2}, {1, 3, 2}, {-1, 3, 2}};
    const int parts = 10;
    for (int p = 0; p < parts; ++p) {
        TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = p;
        part.resetVector3 = {0.0f, 0.04f * float(p), 0.0f};
        // The remainder goes one marble each to the first parts: 10,003 marbles give parts 0 to 2
        // 1,001 each and the other seven 1,000.
        int n = marbles / parts + (p < marbles % parts ? 1 : 0);
        // Fills rows of 40 along x, 40 rows along z, then a new layer in y every 1,600 marbles: i
        // = 1641 lands at (0.1, 0.1, 0.1). Numbers run from 1 to 12, and since 7 and 12 share no
        // factor, any 12 marbles in a row use all twelve.
        for (int i = 0; i < n; ++i)
            part.marbles.push_back({{0.1f * float(i % 40), 0.1f * float(i / 1600), 0.1f * float((i / 40) % 40)},
                                    1 + (i * 7 + p) % 12});
        t.parts.push_back(std::move(part));
    }
    return t;
}

std::vector<TypePart> PartTypes(const ModelTemplate& t) {
    std::vector<TypePart> out;
    for (int tp : t.PartTypes()) out.push_back(TypePartFromIndex(tp));
    return out;
}

// Half of every part coloured, every part shown except those above the half-way part.
std::shared_ptr<DataModel> HalfDone(const ModelTemplate& t) {
    auto record = NewDataModel();
    // Must come before the loop, which dereferences the entry it finds for each part without a
    // check.
    FillPartEntriesIfEmpty(*record, PartTypes(t));
    // The half is counted over the whole model and taken from the front, part by part. With 10,000
    // marbles in ten parts, left starts at 5,000, parts 0 to 4 are coloured whole and shown, and
    // the loop stops with parts 5 to 9 untouched. An odd total rounds down.
    int total = t.MarbleCount(), left = total / 2;
    for (const auto& part : t.parts) {
        auto& entry = *record->DataPartTheModel.Find(TypePartFromIndex(part.typePart));
        int n = std::min<int>(left, int(part.marbles.size()));
        if (left > 0 || n > 0) entry->IsShow = true;
        // Ids are positions within the part, so they start again from 0 in each one.
        for (int i = 0; i < n; ++i) entry->listIdMarblesFillColor.push_back(i);
        left -= n;
        if (left <= 0) break;
    }
    record->IsPlay = true;
    return record;
}

// The quiet world a model is built in. It has to exist before anything reads DataAsset::I(), as
// BuildFirstInstance does for its mesh.
struct Scene {
    engine::World world;
    Scene() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        DataAssetContent content;
        // Synthetic numbers its marbles up to 12, so 24 materials are more than it uses. Red rises
        // by 1/24 each time, so no two colours are the same.
        for (int i = 0; i < 24; ++i) {
            NamedMaterial m;
            m.material.color = glm::vec4(float(i) / 24, 0.5f, 0.5f, 1);
            content.listMaterials.push_back(m);
        }
        DataAsset::Create(world, content);
    }
};

// The largest shipped template, as text, or empty when there is no content.
struct Shipped {
    std::string text;
    std::string name;
    int marbles = 0;
};
// Parses every shipped template, but only on the first call; the static keeps the winner. The text
// is copied out because the world that read it ends with the lambda.
const Shipped& LargestShipped() {
    static Shipped s = [] {
        Shipped best;
        engine::World w;
        auto& res = w.Get<engine::ResourceStore>();
        res.SetRoot(ContentDir());
        auto catalogue = LoadCatalogue(ResourceJsonReader(res));
        // The empty text returned here is what the benchmarks test for before they skip.
        if (!catalogue) return best;
        for (auto& [cat, icon] : catalogue->assetCatergory.Catergorys)
            for (auto& [model, pics] : catalogue->Config(cat).AssetModels)
                if (auto t = LoadModelTemplate(res, cat, model); t && t->MarbleCount() > best.marbles) {
                    // Only a strictly larger count replaces the best, so the first of two equal
                    // models stays, and a template with no marbles is never chosen.
                    best.marbles = t->MarbleCount();
                    best.name = std::string(ToString(model));
                    best.text = *res.ReadText(CataloguePaths::ModelTemplate(cat, model));
                }
        return best;
    }();
    return s;
}

// Goes out as JSON text so that a synthetic model is parsed by TemplateFromText just like a
// shipped one.
std::string SyntheticText(int marbles) { return TemplateToJson(Synthetic(marbles)).dump(); }

const std::string& TextFor(int which) {
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so each text is made once. Adding a key to a std::map moves no other entry, so
    // references already returned stay good.
    static std::map<int, std::string> cache;
    auto it = cache.find(which);
    if (it != cache.end()) return it->second;
    return cache[which] = which == 0 ? LargestShipped().text : SyntheticText(which);
}

// which: 0 the largest shipped model, otherwise a synthetic model of that many marbles.
void OpenModel(benchmark::State& state) {
    const int which = int(state.range(0));
    const std::string& text = TextFor(which);
    if (text.empty()) {
        state.SkipWithError("no shipped content");
        return;
    }
    Scene scene;
    // Parsed once outside the timing, only to count the marbles and build the record that every
    // pass restores from.
    auto probe = TemplateFromText(text);
    const int marbles = probe->MarbleCount();
    auto record = HalfDone(*probe);
    size_t bytes = 0;
    for (auto _ : state) {
        auto t = TemplateFromText(text);
        // Read after the parse, so the template's own memory is left out: the figure covers the
        // instance and its restore. Each pass overwrites bytes, and the last one is reported.
        size_t before = LiveHeapBytes();
        auto& root = BuildModelInstance(scene.world, *t, TypeModel::Hulk);
        root.SetActive(true);
        auto* model = root.GetComponent<ModelController>();
        model->SetUp(*record, false);
        bytes = LiveHeapBytes() - before;
        benchmark::DoNotOptimize(model->Part(0)->quantityMarblesUncolor);
        // Taking the instance down is not part of an open, but it must happen on every pass or the
        // world would grow. The template t is freed at the end of the body, after timing resumes,
        // so that cost is counted.
        state.PauseTiming();
        scene.world.DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["marbles"] = marbles;
    state.counters["bytes_per_marble"] = double(bytes) / marbles;
    state.SetLabel(which == 0 ? LargestShipped().name : "synthetic");
}

// Stages of the open, and the restore of a pooled instance (what a second open costs).
void ParseTemplate(benchmark::State& state) {
    const std::string& text = TextFor(int(state.range(0)));
    if (text.empty()) return state.SkipWithError("no shipped content");
    for (auto _ : state) benchmark::DoNotOptimize(TemplateFromText(text));
    // Adds a throughput figure, so texts of different lengths can be compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RestorePooledInstance(benchmark::State& state) {
    const std::string& text = TextFor(int(state.range(0)));
    if (text.empty()) return state.SkipWithError("no shipped content");
    Scene scene;
    auto t = std::make_shared<const ModelTemplate>(*TemplateFromText(text));
    // Spawn below asks for the model by its pool name, so the template has to be registered first.
    RegisterModelTemplate(scene.world, TypeModel::Hulk, t);
    auto& pool = scene.world.Get<engine::ObjectPool>();
    auto record = HalfDone(*t);
    for (auto _ : state) {
        engine::GameObject* go = pool.Spawn(ModelPoolName(TypeModel::Hulk));
        go->GetComponent<ModelController>()->SetUp(*record, false);
        // Handing the instance back before the next Spawn means no more than one is out at a time.
        // Both pool calls are timed along with SetUp.
        pool.Despawn(*go);
    }
    state.counters["marbles"] = t->MarbleCount();
}

// A first open's instance from a parsed template, its parts' trees built in the frame
// (prepared 0) or made ahead on the read-ahead worker (prepared 1).
void BuildFirstInstance(benchmark::State& state) {
    const std::string& text = TextFor(int(state.range(0)));
    if (text.empty()) return state.SkipWithError("no shipped content");
    Scene scene;
    auto t = TemplateFromText(text);
    // Prepared once, outside the loop, so with argument 1 the figure leaves out the work of making
    // the spheres. They travel on the template that BuildModelInstance is given.
    if (state.range(1)) t->spheres = PrepareModelSpheres(*t, DataAsset::I()->MeshDefault);
    // There is no SetUp in this loop, unlike OpenModel, so restoring from the record is not in the
    // figure.
    for (auto _ : state) {
        auto& root = BuildModelInstance(scene.world, *t, TypeModel::Hulk);
        root.SetActive(true);
        benchmark::DoNotOptimize(root.GetComponent<ModelController>());
        state.PauseTiming();
        scene.world.DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["marbles"] = t->MarbleCount();
}

// Baseline: one write per marble into a look table and one pass over the record's ids.
void BaselineTouchMarbles(benchmark::State& state) {
    const std::string& text = TextFor(int(state.range(0)));
    if (text.empty()) return state.SkipWithError("no shipped content");
    auto t = TemplateFromText(text);
    auto record = HalfDone(*t);
    std::vector<uint16_t> looks(size_t(t->MarbleCount()));
    for (auto _ : state) {
        size_t k = 0;
        for (const auto& p : t->parts)
            for (const auto& m : p.marbles) looks[k++] = uint16_t(m.Number);
        // Ids restart at 0 in each part, so the parts flip the same low slots: a 10,000 model
        // makes 10,000 writes, then flips slots 0 to 999 five times over. Only the amount of work
        // matters here, and an id below its part's size always fits the table.
        for (const auto& [type, part] : record->DataPartTheModel)
            for (int id : part->listIdMarblesFillColor) looks[size_t(id)] ^= 1;
        benchmark::DoNotOptimize(looks.data());
    }
}

// A record with every model half done: the shipped catalogue when there is one, else 20 models
// of 5,000 marbles.
struct BigRecord {
    DataCatergory record;
    int ids = 0;
};
const BigRecord& HalfDoneRecord() {
    static BigRecord big = [] {
        BigRecord b;
        engine::World w;
        auto& res = w.Get<engine::ResourceStore>();
        res.SetRoot(ContentDir());
        auto catalogue = LoadCatalogue(ResourceJsonReader(res));
        if (catalogue && !catalogue->assetCatergory.Catergorys.empty()) {
            b.record = BuildFreshRecord(*catalogue);
            for (auto& [cat, icon] : catalogue->assetCatergory.Catergorys)
                for (auto& [model, pics] : catalogue->Config(cat).AssetModels)
                    if (auto t = LoadModelTemplate(res, cat, model)) {
                        auto half = HalfDone(*t);
                        (*b.record.Catergorys.Find(cat))->DataAll.Set(model, half);
                        // Rounds down just as HalfDone does, so ids matches the number of ids
                        // pushed. A model whose template does not load adds nothing.
                        b.ids += t->MarbleCount() / 2;
                    }
        }
        if (b.ids == 0) {
            auto all = std::make_shared<DataAllModel>();
            for (int m = 0; m < 20; ++m) {
                all->DataAll.Set(static_cast<TypeModel>(m), HalfDone(Synthetic(5000)));
                b.ids += 2500;
            }
            b.record.Catergorys.Set(TypeCatergory::Vehicle, all);
        }
        return b;
    }();
    return big;
}

void SaveWholeRecord(benchmark::State& state) {
    const auto& big = HalfDoneRecord();
    // Declared before the world so that it is destroyed after it: the store goes first, then the
    // folder with its file.
    bench::BenchFolder folder("marbles-model-open-bench");
    engine::World w;
    engine::SetConsoleLogLevel(spdlog::level::off);
    auto& store = w.Get<engine::SaveStore>();
    store.Open(folder.path() / "save.db");
    // Passes after the first save the same record into a store that already holds it.
    for (auto _ : state) ProgressRecordStore::Save(store, big.record);
    state.counters["ids"] = big.ids;
    // Worked out once after the loop, so building the JSON for this count is not timed.
    state.counters["json_bytes"] = double(engine::DumpDocument(engine::Document(ToJson(big.record))).size());
}

void LoadWholeRecord(benchmark::State& state) {
    const auto& big = HalfDoneRecord();
    bench::BenchFolder folder("marbles-model-open-bench");
    engine::World w;
    engine::SetConsoleLogLevel(spdlog::level::off);
    auto& store = w.Get<engine::SaveStore>();
    store.Open(folder.path() / "save.db");
    // Saved once before the timing starts, so the loop measures reading alone.
    ProgressRecordStore::Save(store, big.record);
    for (auto _ : state) benchmark::DoNotOptimize(ProgressRecordStore::Load(store));
    state.counters["ids"] = big.ids;
}

// Baseline for the record: copying its ids once.
void BaselineCopyRecordIds(benchmark::State& state) {
    const auto& big = HalfDoneRecord();
    std::vector<int> out;
    // Room for every id up front, and clear() keeps the capacity, so the loop times copying and
    // not allocation.
    out.reserve(size_t(big.ids) + 1024);
    for (auto _ : state) {
        out.clear();
        for (auto& [cat, all] : big.record.Catergorys)
            for (auto& [m, model] : all->DataAll)
                for (auto& [tp, part] : model->DataPartTheModel)
                    out.insert(out.end(), part->listIdMarblesFillColor.begin(), part->listIdMarblesFillColor.end());
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

// Argument 0 picks the largest shipped model and the others are synthetic marble counts, as
// TextFor reads them. The macro starts with an arrow because it continues the BENCHMARK(...)
// expression.
#define MODEL_ARGS ->Arg(0)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)
BENCHMARK(BaselineTouchMarbles) MODEL_ARGS;
BENCHMARK(OpenModel) MODEL_ARGS;
BENCHMARK(ParseTemplate) MODEL_ARGS;
BENCHMARK(RestorePooledInstance) MODEL_ARGS;
// Runs all six pairs, so each model has an unprepared and a prepared figure to set side by side.
BENCHMARK(BuildFirstInstance)->ArgsProduct({{0, 10000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineCopyRecordIds)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWholeRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWholeRecord)->Unit(benchmark::kMillisecond);
