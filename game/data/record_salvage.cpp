/*
 * Recovers a progress record from text that no longer parses, by searching for known key names
 * instead of parsing the whole. Category keys are located first and sorted by offset, then model
 * keys, and each model goes to the nearest category that starts before it. Each model's own object
 * is then cut out by bracket matching, parsed and read by itself, so one broken model does not
 * take the others with it.
 */
#include "game/data/record_salvage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/document.h"
#include "engine/log/log.h"

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Offsets of the '{' opening each object stored under the key `name`.
std::vector<size_t> ObjectsUnderKey(std::string_view text, std::string_view name) {
    std::vector<size_t> out;
    // The quotes are part of the search, so a name that is only a piece of a longer key does not
    // match.
    const std::string quoted = "\"" + std::string(name) + "\"";
    for (size_t at = text.find(quoted); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        size_t i = at + quoted.size();
        while (i < text.size() && IsSpace(text[i])) ++i;
        // The same text used as a value has no colon after it and is passed over.
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i < text.size() && text[i] == '{') out.push_back(i);
    }
    return out;
}

// The object starting at `open`, brackets matched outside strings; empty when it never closes
// or its brackets do not pair up.
std::string_view BalancedObject(std::string_view text, size_t open) {
    std::vector<char> stack;
    bool inString = false;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" inside a string does not end it.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{') stack.push_back('}');
        else if (c == '[') stack.push_back(']');
        else if (c == '}' || c == ']') {
            // A closer of the wrong kind means damage inside the object: in {"a":[1} the '}'
            // arrives while ']' is expected.
            if (stack.empty() || stack.back() != c) return {};
            stack.pop_back();
            if (stack.empty()) return text.substr(open, i - open + 1);
        }
    }
    return {};
}

struct Found {
    size_t at;
    TypeCatergory catergory;
    TypeModel model;
};

}  // namespace

std::optional<DataCatergory> SalvageRecordText(std::string_view text, RecordDamage& damage) {
    std::vector<std::pair<size_t, TypeCatergory>> cats;
    for (int c = 0; c < int(TypeCatergory::None); ++c) {
        for (size_t at : ObjectsUnderKey(text, ToString(TypeCatergory(c)))) cats.emplace_back(at, TypeCatergory(c));
    }
    if (cats.empty()) return std::nullopt;
    std::sort(cats.begin(), cats.end());

    std::vector<Found> models;
    for (int m = 0; m < int(TypeModel::None); ++m) {
        for (size_t at : ObjectsUnderKey(text, ToString(TypeModel(m)))) {
            // Finds the first category that starts after the model; the one before it is the
            // owner. With categories at 20 and 300, a model at 150 gets 300 here and so belongs to
            // the one at 20. A model ahead of every category has no owner and is skipped.
            auto owner = std::upper_bound(cats.begin(), cats.end(), std::make_pair(at, TypeCatergory::None));
            if (owner == cats.begin()) continue;
            models.push_back({at, std::prev(owner)->second, TypeModel(m)});
        }
    }
    // The search ran in enum order; sorting by offset restores the order of the text for the
    // record.
    std::sort(models.begin(), models.end(), [](const Found& a, const Found& b) { return a.at < b.at; });

    DataCatergory record;
    for (const auto& entry : cats) record.Catergorys.Add(entry.second, std::make_shared<DataAllModel>());
    for (const Found& f : models) {
        auto& all = **record.Catergorys.Find(f.catergory);
        // The first readable copy of a repeated model wins. A broken copy is not stored, so a
        // later one can still fill the place.
        if (all.DataAll.Contains(f.model)) continue;
        const std::string where = std::string(ToString(f.catergory)) + "." + std::string(ToString(f.model));
        // This reason stands when no balanced object is found; the parser and the model reader are
        // handed `why` for theirs.
        std::string why = "its object is cut off";
        std::shared_ptr<DataModel> model;
        if (auto object = BalancedObject(text, f.at); !object.empty()) {
            if (auto doc = engine::ParseDocument(object, &why)) model = DataModelFromJson(*doc, where, &why);
        }
        if (model) {
            all.DataAll.Set(f.model, std::move(model));
        } else {
            engine::Log().error("progress record: {} is damaged ({}); left out", where, why);
            damage.lost.push_back(where);
        }
    }
    return record;
}

}  // namespace game
