#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class PrefStore;
class SaveStore;
}  // namespace engine

namespace app::script {

// Every key of the store with its value as JSON, in the type it was saved as. Floats are
// written in their shortest form (0.1, not 0.10000000149).
nlohmann::ordered_json DumpSaveStore(const engine::SaveStore& store);
nlohmann::ordered_json DumpPrefStore(const engine::PrefStore& store);

}  // namespace app::script
