/*
 * Copies every readable value of the save store or the preference store into a JSON object, in the
 * order the store lists its keys, so an empty store gives an empty object and not null.
 */
#include "app/script/store_dump.h"

#include <charconv>
#include <cstdlib>

#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"

namespace app::script {

namespace {

double ShortestDouble(float value) {
    char buf[32];
    // The last byte is held back for the terminator that strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return double(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

nlohmann::ordered_json DumpSaveStore(const engine::SaveStore& store) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& key : store.Keys()) {
        auto value = store.LoadAny(key);
        if (!value) continue;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) {
                    out[key] = ShortestDouble(v);
                } else {
                    out[key] = v;
                }
            },
            *value);
    }
    return out;
}

nlohmann::ordered_json DumpPrefStore(const engine::PrefStore& store) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& key : store.Keys()) {
        auto value = store.Get(key);
        if (!value) continue;
        std::visit([&](const auto& v) { out[key] = v; }, *value);
    }
    return out;
}

}  // namespace app::script
