/*
 * Converts the progress record to and from JSON, keeping the order of categories, models and
 * parts. The ToJson overloads nest parts inside models inside categories, and the Read helpers
 * walk the same shape back, throwing a ParseError that carries the dotted path of the bad value.
 * The public readers catch it and return nothing, with the reason in the error text. Given a
 * RecordDamage, the reader leaves out and lists a bad model or category and keeps the rest;
 * without one, the first bad value rejects the whole record.
 */
#include "game/data/record_json.h"

#include <charconv>
#include <unordered_set>

#include "engine/log/log.h"

namespace game {

using nlohmann::ordered_json;

namespace {

// Does not derive from std::exception, which is why the public readers have a second catch for
// what the JSON library or the standard library throws.
struct ParseError {
    std::string message;
};

// Dictionary keys are value names; a decimal number is accepted too, since the values are
// stored numbers in other tools.
template <typename E, typename FromName>
std::optional<E> KeyFromString(const std::string& key, FromName fromName, int count) {
    if (auto v = fromName(key)) return v;
    int n = 0;
    auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    // The whole key must be a number below count: with a count of 20, "12" is taken, while "12x",
    // "-1" and "20" are not.
    if (ec == std::errc() && ptr == key.data() + key.size() && n >= 0 && n < count)
        return static_cast<E>(n);
    return std::nullopt;
}

bool ReadBool(const ordered_json& obj, const char* field, const std::string& where) {
    auto it = obj.find(field);
    // An absent or null flag reads as false, so a model without IsLock comes back unlocked. A
    // number or a string in its place is an error, not a conversion.
    if (it == obj.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw ParseError{where + "." + field + " is not a boolean"};
    return it->get<bool>();
}

const ordered_json* ReadObject(const ordered_json& obj, const char* field, const std::string& where) {
    auto it = obj.find(field);
    // Null means absent, which callers treat as empty. Otherwise the pointer leads into obj and is
    // valid only as long as obj is.
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_object()) throw ParseError{where + "." + field + " is not an object"};
    return &*it;
}

std::shared_ptr<DataPartTheModel> ReadPart(const ordered_json& j, const std::string& where) {
    if (!j.is_object()) throw ParseError{where + " is not an object"};
    auto part = std::make_shared<DataPartTheModel>();
    part->IsShow = ReadBool(j, "IsShow", where);
    auto it = j.find("listIdMarblesFillColor");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw ParseError{where + ".listIdMarblesFillColor is not a list"};
        std::unordered_set<int> seen;
        size_t dropped = 0;
        for (const auto& id : *it) {
            // Even 3.0 fails here, as it is stored as a float. Unlike a repeated or negative id,
            // which is merely dropped, this rejects the whole model.
            if (!id.is_number_integer()) throw ParseError{where + ".listIdMarblesFillColor holds a non-integer"};
            auto v = id.get<int64_t>();
            // The range is tested first, so the cast to int cannot cut a value short. The list 5,
            // 5, -1, 7 gives 5, 7 with two dropped; the first occurrence keeps its place.
            if (v < 0 || v > INT32_MAX || !seen.insert(int(v)).second) {
                ++dropped;
                continue;
            }
            part->listIdMarblesFillColor.push_back(int(v));
        }
        if (dropped)
            engine::Log().warn("progress record: {} dropped {} repeated or negative ids", where, dropped);
    }
    return part;
}

std::shared_ptr<DataModel> ReadModel(const ordered_json& j, const std::string& where) {
    if (!j.is_object()) throw ParseError{where + " is not an object"};
    auto model = std::make_shared<DataModel>();
    model->IsPlay = ReadBool(j, "IsPlay", where);
    model->IsDone = ReadBool(j, "IsDone", where);
    model->IsLock = ReadBool(j, "IsLock", where);
    if (const auto* parts = ReadObject(j, "DataPartTheModel", where)) {
        for (const auto& [key, value] : parts->items()) {
            auto type = KeyFromString<TypePart>(key, TypePartFromName, kTypePartCount);
            std::string at = where + "." + key;
            if (!type) {
                engine::Log().warn("progress record: skipped unknown part {}", at);
                continue;
            }
            // A bad part throws out of ReadModel, so a model is read whole or not at all. If one
            // part appears both by name and by number, the later value replaces the earlier but
            // keeps its place.
            model->DataPartTheModel.Set(*type, ReadPart(value, at));
        }
    }
    return model;
}

}  // namespace

ordered_json ToJson(const DataPartTheModel& part) {
    ordered_json j = ordered_json::object();
    j["listIdMarblesFillColor"] = part.listIdMarblesFillColor;
    j["IsShow"] = part.IsShow;
    return j;
}

ordered_json ToJson(const DataModel& model) {
    ordered_json j = ordered_json::object();
    j["IsPlay"] = model.IsPlay;
    j["IsDone"] = model.IsDone;
    j["IsLock"] = model.IsLock;
    ordered_json parts = ordered_json::object();
    // Entries without an object are left out, since a null written here would be refused by
    // ReadPart.
    for (const auto& [type, part] : model.DataPartTheModel)
        if (part) parts[ToString(type)] = ToJson(*part);
    j["DataPartTheModel"] = std::move(parts);
    return j;
}

ordered_json ToJson(const DataCatergory& record) {
    ordered_json cats = ordered_json::object();
    for (const auto& [cat, all] : record.Catergorys) {
        ordered_json models = ordered_json::object();
        // A category with no object is still written, with an empty DataAll, so it keeps its place
        // in the order.
        if (all)
            for (const auto& [type, model] : all->DataAll)
                if (model) models[std::string(ToString(type))] = ToJson(*model);
        ordered_json allJson = ordered_json::object();
        allJson["DataAll"] = std::move(models);
        cats[std::string(ToString(cat))] = std::move(allJson);
    }
    ordered_json j = ordered_json::object();
    j["Catergorys"] = std::move(cats);
    return j;
}

// Turns any failure inside one model into a null result, which lets ReadCategory drop that model
// and go on with its neighbours.
std::shared_ptr<DataModel> DataModelFromJson(const ordered_json& j, const std::string& where, std::string* error) {
    try {
        return ReadModel(j, where);
    } catch (const ParseError& e) {
        if (error) *error = e.message;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

namespace {

std::shared_ptr<DataAllModel> ReadCategory(const ordered_json& catValue, const std::string& catKey,
                                           RecordDamage* damage) {
    if (!catValue.is_object()) throw ParseError{catKey + " is not an object"};
    auto all = std::make_shared<DataAllModel>();
    const auto* models = ReadObject(catValue, "DataAll", catKey);
    if (!models) return all;
    for (const auto& [modelKey, modelValue] : models->items()) {
        // The number of None serves as the exclusive limit, so a numeric key cannot select None
        // itself.
        auto type = KeyFromString<TypeModel>(modelKey, TypeModelFromName, int(TypeModel::None));
        std::string at = catKey + "." + modelKey;
        if (!type) {
            engine::Log().warn("progress record: skipped unknown model {}", at);
            continue;
        }
        // Without a damage list the error is left to travel up and end the whole read.
        if (!damage) {
            all->DataAll.Set(*type, ReadModel(modelValue, at));
            continue;
        }
        std::string why;
        if (auto model = DataModelFromJson(modelValue, at, &why)) {
            all->DataAll.Set(*type, std::move(model));
        } else {
            engine::Log().error("progress record: {} is damaged ({}); left out", at, why);
            // The dotted path, such as "Category.Model", is what SetUp later hands on in its
            // result.
            damage->lost.push_back(at);
        }
    }
    return all;
}

}  // namespace

std::optional<DataCatergory> DataCatergoryFromJson(const ordered_json& j, std::string* error, RecordDamage* damage) {
    try {
        if (!j.is_object()) throw ParseError{"the record is not an object"};
        DataCatergory record;
        // A record without this object reads as an empty record, not as a failure.
        if (const auto* cats = ReadObject(j, "Catergorys", "record")) {
            for (const auto& [catKey, catValue] : cats->items()) {
                auto cat = KeyFromString<TypeCatergory>(catKey, TypeCatergoryFromName,
                                                        int(TypeCatergory::None));
                if (!cat) {
                    engine::Log().warn("progress record: skipped unknown category {}", catKey);
                    continue;
                }
                try {
                    record.Catergorys.Set(*cat, ReadCategory(catValue, catKey, damage));
                } catch (const ParseError& e) {
                    // With a damage list, only a category that is not an object, or whose DataAll
                    // is not one, ends up here, because bad models were already handled one by
                    // one. Without a list the rethrow reaches the outer catch, and nothing is
                    // returned.
                    if (!damage) throw;
                    engine::Log().error("progress record: {}; left out", e.message);
                    damage->lost.push_back(catKey);
                }
            }
        }
        return record;
    } catch (const ParseError& e) {
        if (error) *error = e.message;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::optional<DataCatergory> DataCatergoryFromText(std::string_view text, std::string* error) {
    // With exceptions turned off, the parser marks bad text as discarded, which is tested next.
    ordered_json j = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    // No damage list is passed, so text with even one bad model is refused whole.
    return DataCatergoryFromJson(j, error);
}

}  // namespace game
