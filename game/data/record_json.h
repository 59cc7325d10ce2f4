#pragma once
#include <optional>
#include <string>
#include <string_view>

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

// Nothing (with the reason in `error`) when the document is not a record: wrong shapes or
// types. Repeated ids and negative ids are dropped, since a part lists each marble once.
std::optional<DataCatergory> DataCatergoryFromJson(const nlohmann::ordered_json& j,
                                                   std::string* error = nullptr);
std::optional<DataCatergory> DataCatergoryFromText(std::string_view text,
                                                   std::string* error = nullptr);

}  // namespace game
