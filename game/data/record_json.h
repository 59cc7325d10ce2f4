#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/data_records.h"

namespace game {

// The stored shape of the progress record: objects named by the record fields, dictionaries
// as objects keyed by value names in their order, e.g.
//   {"Catergorys":{"Vehicle":{"DataAll":{"Car":{"IsPlay":true,"IsDone":false,"IsLock":true,
//     "DataPartTheModel":{"Part_1":{"listIdMarblesFillColor":[4,2],"IsShow":true}}}}}}}
// Reading ignores unknown fields and entries keyed by names this build does not know, and
// defaults missing fields, so files written by older or newer builds keep loading.
nlohmann::ordered_json ToJson(const DataPartTheModel& part);
nlohmann::ordered_json ToJson(const DataModel& model);
nlohmann::ordered_json ToJson(const DataCatergory& record);

// What reading a damaged record had to leave out: "Category.Model" per model (or
// "Category" per category) whose part of the document is not a record.
struct RecordDamage {
    std::vector<std::string> lost;
    bool any() const { return !lost.empty(); }
};

// Nothing (with the reason in `error`) when the document is not a record: wrong shapes or
// types. Repeated ids and negative ids are dropped, since a part lists each marble once.
// Given `damage`, a model or category in the wrong shape is left out and listed there
// instead, and the rest is read.
std::optional<DataCatergory> DataCatergoryFromJson(const nlohmann::ordered_json& j,
                                                   std::string* error = nullptr, RecordDamage* damage = nullptr);
// One model's record; null (reason in `error`) when the value is not one. `where` names it
// in messages.
std::shared_ptr<DataModel> DataModelFromJson(const nlohmann::ordered_json& j, const std::string& where,
                                             std::string* error);
std::optional<DataCatergory> DataCatergoryFromText(std::string_view text,
                                                   std::string* error = nullptr);

}  // namespace game
