#pragma once
#include <map>
#include <string>
#include <utility>

#include "game/data/data_records.h"

namespace game {

// The stored text of the progress record (exactly what dumping ToJson(record) gives), kept
// model by model, so that writing the record after a small change turns only the models that
// changed into text again.
class RecordTextCache {
public:
    // The model's record changed since its text was made.
    void Invalidate(TypeCatergory catergory, TypeModel model) { models_.erase({catergory, model}); }
    void Clear() { models_.clear(); }
    std::string Text(const DataCatergory& record);

private:
    std::map<std::pair<TypeCatergory, TypeModel>, std::string> models_;
};

}  // namespace game
