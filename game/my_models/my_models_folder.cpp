/*
 * Keeps each player-made model as a folder on disk, with nothing cached between calls. Adding
 * fills a hidden scratch folder and renames it into place, and removing renames to a hidden name
 * before deleting, so the listing, which skips names that start with a dot, passes over unfinished
 * work. The listing rereads the disk on every call; the order number of a new model and the
 * registration of names both build on it. Adding uses the given name unchanged as the folder name,
 * so cleaning a name is a separate, earlier step.
 */
#include "game/my_models/my_models_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game/data/type_model.h"

#include "tools/pipeline/image.h"
#include "tools/pipeline/model_pictures.h"
#include "tools/pipeline/png_indexed.h"
#include "tools/pipeline/splat_renderer.h"

namespace fs = std::filesystem;

namespace game::MyModels {

namespace {

constexpr size_t kMaxNameLength = 40;

std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder counts as a model only when all four files are there and about.json parses to an
// object; otherwise it gives nothing and the listing skips it.
std::optional<Entry> ReadEntry(const fs::path& folder) {
    std::error_code ec;
    for (const char* f : {"template.json", "full.png", "default.png"})
        if (!fs::is_regular_file(folder / f, ec)) return std::nullopt;
    auto text = ReadWhole(folder / "about.json");
    if (!text) return std::nullopt;
    // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object
    // and so fails the next test.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Entry e;
    // The folder's name is the model's identity; the "name" stored in about.json is not read back.
    e.name = folder.filename().string();
    e.folder = folder;
    // A missing key or a value that is not an integer counts as 0, so a damaged field does not
    // hide the model.
    auto number = [&](const char* key) {
        return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0;
    };
    e.order = number("order");
    e.parts = number("parts");
    e.marbles = number("marbles");
    e.colours = number("colours");
    if (j.contains("source") && j["source"].is_string()) e.source = j["source"].get<std::string>();
    return e;
}

}  // namespace

// The folder is named by the category's own text, which the picture keys also start with.
fs::path Root(const fs::path& saveDir) {
    return saveDir / std::string(ToString(TypeCatergory::My_Models));
}

// Works byte by byte, so a letter outside ASCII becomes one '_' however many bytes it takes. For
// example " My Car!! " loses its leading space, joins its words with one '_', drops the trailing
// one and gives "My_Car".
std::optional<std::string> CleanName(std::string_view wanted, std::string* error) {
    std::string out;
    for (char c : wanted) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        const char keep = plain ? c : '_';
        if (keep == '_' && (out.empty() || out.back() == '_'))
            continue;  // no leading or doubled '_'
        out.push_back(keep);
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    if (out.empty()) {
        if (error) *error = "the name \"" + std::string(wanted) + "\" has no letters or digits";
        return std::nullopt;
    }
    return out;
}

bool Add(const fs::path& saveDir, const std::string& name, const VoxelImportResult& model,
         const pipeline::Palette& palette, const std::string& sourceName, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const fs::path root = Root(saveDir);
    const fs::path target = root / name;
    std::error_code ec;
    if (fs::exists(target, ec))
        return fail("a model named " + name +
                    " is already there; remove it first or pick another --name");
    fs::create_directories(root, ec);
    if (ec) return fail("cannot create " + root.string() + ": " + ec.message());
    // The scratch folder lies under the same root as the target, so the last step is a plain
    // rename. The process id keeps two running games apart.
    const fs::path scratch = root / (".incoming-" + name + "-" + std::to_string(getpid()));
    // A leftover with the same name must go first: create_directories below returns false for a
    // folder that already exists, which would count as a failure.
    fs::remove_all(scratch, ec);
    int order = 0;
    // One more than the highest order in use, not the number of models: with orders 3 and 7 left,
    // the new model gets 8 and still lists last.
    for (const Entry& e : List(saveDir)) order = std::max(order, e.order);

    auto write = [&](const std::string& file, const std::string& bytes) {
        std::ofstream out(scratch / file, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing before the test brings out write errors that buffering would otherwise hide
        // until the stream closes. A file that failed to open fails here too.
        return bool(out.flush());
    };
    auto png = [&](bool full) {
        const auto img = pipeline::RenderSplats(
            pipeline::TemplateSplats(model.templ, palette, full), pipeline::SplatView{});
        const auto bytes = pipeline::EncodePngIndexed(img);
        return std::string(bytes.begin(), bytes.end());
    };
    nlohmann::ordered_json about;
    about["name"] = name;
    about["source"] = sourceName;
    about["order"] = order + 1;
    about["parts"] = int(model.templ.parts.size());
    about["partNames"] = model.partNames;
    about["marbles"] = model.marbles;
    about["colours"] = model.colours;
    about["downsample"] = model.downsample;
    // The chain stops at the first failure, and the rename runs only when every file was written.
    bool ok = fs::create_directories(scratch, ec) &&
              write("template.json", TemplateToJson(model.templ).dump() + "\n") &&
              write("full.png", png(true)) && write("default.png", png(false)) &&
              write("about.json", about.dump(2) + "\n");
    if (ok) fs::rename(scratch, target, ec);
    if (!ok || ec) {
        fs::remove_all(scratch, ec);
        return fail("cannot write the model under " + root.string());
    }
    return true;
}

bool Remove(const fs::path& saveDir, const std::string& name, std::string* error) {
    std::error_code ec;
    const fs::path target = Root(saveDir) / name;
    // An empty name would resolve to the root itself, a leading dot covers ".." and the hidden
    // working folders, and a slash would reach outside the one level where models live.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
        !fs::is_directory(target, ec)) {
        if (error) *error = "there is no model named " + name + " in " + Root(saveDir).string();
        return false;
    }
    // Renamed first so that a half-removed model never shows in the list.
    const fs::path gone = Root(saveDir) / (".removing-" + name + "-" + std::to_string(getpid()));
    fs::rename(target, gone, ec);
    if (ec) {
        if (error) *error = "cannot remove " + target.string() + ": " + ec.message();
        return false;
    }
    // The model has already left the list, so the result is true whatever this deletion reports.
    fs::remove_all(gone, ec);
    return true;
}

std::vector<Entry> List(const fs::path& saveDir) {
    std::vector<Entry> out;
    std::error_code ec;
    const fs::path root = Root(saveDir);
    if (!fs::is_directory(root, ec)) return out;
    // The error code form does not throw; a failing step ends the walk and keeps the entries found
    // so far.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec) || it->path().filename().string().front() == '.') continue;
        if (auto e = ReadEntry(it->path())) out.push_back(std::move(*e));
    }
    // Equal orders, such as several entries that fell back to 0, are sorted by name to keep the
    // result stable between calls.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return out;
}

void RegisterNames(const fs::path& saveDir) {
    for (const Entry& e : List(saveDir)) RegisterPlayerModel(e.name);
}

std::optional<ModelTemplate> LoadTemplate(const fs::path& saveDir, const std::string& name,
                                          std::string* error) {
    auto text = ReadWhole(Root(saveDir) / name / "template.json");
    if (!text) {
        if (error) *error = "there is no model named " + name + " in " + Root(saveDir).string();
        return std::nullopt;
    }
    return TemplateFromText(*text, error);
}

}  // namespace game::MyModels
