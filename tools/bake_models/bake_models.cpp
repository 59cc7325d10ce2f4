// Turns the authored shape scripts and catalogue into what the game ships: prepared model
// templates, their two pictures, the category icons and the catalogue documents.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "game/model/model_template.h"
#include "tools/pipeline/catalogue.h"
#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/image.h"
#include "tools/pipeline/model_pictures.h"
#include "tools/pipeline/png_indexed.h"
#include "tools/pipeline/palette.h"
#include "tools/pipeline/raw_model.h"
#include "tools/pipeline/shape_script.h"
#include "tools/pipeline/voxeliser.h"

namespace fs = std::filesystem;
using namespace pipeline;

namespace {

// An empty `only` means every model. Naming models also turns off the up-to-date check, the
// category icons, the catalogue documents and the stamp, because those describe the whole set.
struct Options {
    std::string src, out;
    std::vector<std::string> toolSources;
    bool force = false;
    std::set<std::string> only;
};

// One job and its result. main fills in category and model before the workers start, and BakeModel
// fills in the rest. The template and script are kept because the category icons are drawn from
// them later; a non-empty error keeps the model out of the summary.
struct Baked {
    std::string category, model;
    int parts = 0, colours = 0, marbles = 0, unreachable = 0;
    double ms = 0;
    game::ModelTemplate templ;
    ShapeScript script;
    std::string error;
};

std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error) {
    bool ok = false;
    std::string text = ReadText(path, &ok);
    if (!ok) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        *error = path + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

// Runs on a worker thread and writes only to its own `b`; options and palette are shared
// read-only. The steps run from script to marbles to raw model to prepared template to files, and
// the first failure ends the job with its reason in b.error. Files written before a failure stay
// in place.
bool BakeModel(const Options& opt, const Palette& palette, Baked& b) {
    auto start = std::chrono::steady_clock::now();
    const std::string scriptPath = opt.src + "/models/" + b.model + ".shape";
    bool ok = false;
    std::string text = ReadText(scriptPath, &ok);
    if (!ok) {
        b.error = "cannot read " + scriptPath;
        return false;
    }
    std::string err;
    auto script = ParseShapeScript(text, palette, &err);
    if (!script) {
        b.error = scriptPath + ": " + err;
        return false;
    }
    // Output paths are built from the catalogue's name, so a script that declares another model
    // would be baked under the wrong one.
    if (script->model != b.model) {
        b.error = scriptPath + ": declares model " + script->model;
        return false;
    }
    VoxelStats stats;
    auto marbles = VoxeliseModel(*script, &stats);
    game::RawModel raw;
    if (!BuildRawModel(*script, marbles, palette, &raw, &err)) {
        b.error = scriptPath + ": " + err;
        return false;
    }
    auto templ = game::PrepareTemplate(raw, &err);
    if (!templ) {
        b.error = scriptPath + ": preparation failed: " + err;
        return false;
    }
    const std::string base = opt.out + "/";
    if (!WriteIfChanged(base + TemplatePath(b.category, b.model) + ".json",
                        game::TemplateToJson(*templ).dump() + "\n", &b.error))
        return false;
    // The script chooses the camera angles, and both pictures use the same ones.
    SplatView view;
    view.yawDegrees = script->viewYaw;
    view.pitchDegrees = script->viewPitch;
    for (bool full : {false, true}) {
        Image img = RenderSplats(TemplateSplats(*templ, palette, full), view);
        if (!WriteIfChanged(base + ModelSpritePath(b.model, full) + ".png", EncodePngIndexed(img), &b.error))
            return false;
    }
    // The set counts each colour number once, however many marbles or parts use it.
    std::set<int> colours;
    for (const auto& p : templ->parts)
        for (const auto& m : p.marbles) colours.insert(m.Number);
    b.parts = int(templ->parts.size());
    b.colours = int(colours.size());
    b.marbles = int(marbles.size());
    b.unreachable = stats.unreachable;
    // Moved only now, because the counts above still read the template; the script's view angles
    // were needed for the pictures too.
    b.templ = std::move(*templ);
    b.script = std::move(*script);
    b.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

int Usage() {
    std::cerr << "usage: bake_models --src DIR --out DIR [--tool-sources DIR]... [--force] [--only MODEL]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances `i` past the value it returns. The callers test for a following argument first,
        // so an option left without its value at the end falls through to the usage message.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--src" && i + 1 < argc) opt.src = next();
        else if (a == "--out" && i + 1 < argc) opt.out = next();
        else if (a == "--tool-sources" && i + 1 < argc) opt.toolSources.push_back(next());
        else if (a == "--only" && i + 1 < argc) opt.only.insert(next());
        else if (a == "--force") opt.force = true;
        else return Usage();
    }
    if (opt.src.empty() || opt.out.empty()) return Usage();
    auto t0 = std::chrono::steady_clock::now();

    std::string err;
    auto paletteJson = ReadJson(opt.src + "/palette.json", &err);
    // When reading fails, the conversion is skipped and err still holds the reason from ReadJson.
    auto palette = paletteJson ? PaletteFromJson(*paletteJson, &err) : std::nullopt;
    if (!palette) {
        std::cerr << "bake_models: palette: " << err << "\n";
        return 1;
    }
    auto catalogueJson = ReadJson(opt.src + "/catalogue.json", &err);
    auto catalogue = catalogueJson ? CatalogueFromJson(*catalogueJson, &err) : std::nullopt;
    if (!catalogue) {
        std::cerr << "bake_models: catalogue: " << err << "\n";
        return 1;
    }

    // Skip everything when neither the sources nor this tool's code changed since the
    // committed outputs were made.
    auto inputs = FilesUnder({opt.src}, {".shape", ".json"});
    // The tool's own sources are part of the hash, so a change to the baking code rebakes models
    // whose scripts are unchanged.
    auto code = FilesUnder(opt.toolSources, {".cpp", ".h", ".txt"});
    inputs.insert(inputs.end(), code.begin(), code.end());
    // Taken before any model is baked: a script edited during the run then no longer matches the
    // stamp, and the next run bakes again.
    const std::string hash = HashFiles(inputs);
    const std::string stampPath = opt.out + "/.models.hash";
    // A matching hash is not enough if a model's template or one of its two pictures has been
    // deleted, so their presence is checked as well.
    bool outputsThere = true;
    for (const auto& cat : catalogue->categories)
        for (const auto& m : cat.models)
            for (const std::string& p : {TemplatePath(cat.type, m) + ".json",
                                         ModelSpritePath(m, false) + ".png",
                                         ModelSpritePath(m, true) + ".png"})
                outputsThere = outputsThere && fs::exists(opt.out + "/" + p);
    if (!opt.force && opt.only.empty() && outputsThere && ReadText(stampPath) == hash + "\n") {
        std::cout << "bake_models: content up to date (" << hash << ")\n";
        return 0;
    }

    // The list is complete before the first thread starts and is not resized afterwards, so
    // workers can hold references to its elements.
    std::vector<Baked> jobs;
    for (const auto& cat : catalogue->categories)
        for (const auto& m : cat.models)
            if (opt.only.empty() || opt.only.count(m)) {
                Baked b;
                b.category = cat.type;
                b.model = m;
                jobs.push_back(std::move(b));
            }
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0 when the number is unknown, which max raises to 1; a
    // machine with 16 threads gets 8.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment gives each index to one worker only, so no two threads touch
            // the same job. With three jobs and four workers, one of them draws 3 or more at once
            // and stops.
            for (size_t k; (k = nextJob++) < jobs.size();)
                if (!BakeModel(opt, *palette, jobs[k])) failed = true;
        });
    // The results may be read only after every worker has finished.
    for (auto& t : pool) t.join();

    int total = 0;
    // Printing here instead of in the workers keeps the lines whole and in catalogue order.
    for (const auto& b : jobs) {
        if (!b.error.empty()) {
            std::cerr << "bake_models: " << b.model << ": " << b.error << "\n";
            continue;
        }
        total += b.marbles;
        std::printf("%-16s %-16s parts=%2d colours=%2d marbles=%5d hidden-dropped=%4d %6.0f ms\n",
                    b.category.c_str(), b.model.c_str(), b.parts, b.colours, b.marbles,
                    b.unreachable, b.ms);
    }
    // Every job has been tried by now, so one run reports all broken models. Stopping here keeps
    // the icons, documents and stamp from being made out of an incomplete set.
    if (failed) return 1;

    const std::string base = opt.out + "/";
    // Notes a failure and carries on, so the other documents are still tried; the check after this
    // block turns it into the exit code.
    auto write = [&](const std::string& path, const nlohmann::ordered_json& j) {
        if (!WriteIfChanged(base + path, j.dump(2) + "\n", &err)) {
            std::cerr << "bake_models: " << err << "\n";
            failed = true;
        }
    };
    if (opt.only.empty()) {
        // Category icons: a small picture of the category's chosen model.
        for (const auto& cat : catalogue->categories) {
            auto it = std::find_if(jobs.begin(), jobs.end(),
                                   [&](const Baked& b) { return b.model == cat.iconModel; });
            SplatView view;
            view.size = 256;
            // The icon shows the model from the same angles as its own pictures.
            view.yawDegrees = it->script.viewYaw;
            view.pitchDegrees = it->script.viewPitch;
            Image img = RenderSplats(TemplateSplats(it->templ, *palette, true), view);
            if (!WriteIfChanged(base + CategoryIconPath(cat.type) + ".png", EncodePngIndexed(img), &err)) {
                std::cerr << "bake_models: " << err << "\n";
                failed = true;
            }
        }
        write("Data/DataAsset.json", PaletteToDataAsset(*palette));
        write("Data/Catergory.json", CategoryListJson(*catalogue));
        std::map<std::string, int> marbles;
        // The documents list marble counts by model name, so the counts are gathered from the
        // finished jobs first.
        for (const auto& b : jobs) marbles[b.model] = b.marbles;
        for (const auto& cat : catalogue->categories)
            write("Data/" + cat.type + ".json", CategoryModelsJson(cat, marbles));
    }
    if (failed) return 1;
    // The stamp comes last, once all outputs are written, since it lets the next run skip the
    // work. A run limited by --only leaves it alone, because the other models may be older than
    // this hash.
    if (opt.only.empty() && !WriteIfChanged(stampPath, hash + "\n", &err)) {
        std::cerr << "bake_models: " << err << "\n";
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("bake_models: %zu models, %d marbles, %.2f s\n", jobs.size(), total, secs);
    return 0;
}
