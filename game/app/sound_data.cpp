/*
 * Converts sound effect types to and from their names and finds the clip for each. Loading takes a
 * JSON object keyed by type name, turns its keys into types through the name table and fills the
 * map that GetSound searches. Bad content costs a log line and a silent effect, and loading
 * carries on with the rest.
 */
#include "game/app/sound_data.h"

#include <array>

#include "engine/log/log.h"
#include "engine/resources/resource_store.h"

namespace game {

namespace {
// The order must follow the enum's values, since both conversions use the index as the value:
// "Win" sits at index 4 and SoundType::Win is 4.
constexpr std::array<std::string_view, 7> kSoundTypeNames = {"None", "BallImpact1", "BallImpact2", "BallImpact3",
                                                             "Win",  "BGMagnet",    "Click"};
}  // namespace

std::string_view ToString(SoundType type) {
    const int v = static_cast<int>(type);
    // An int cast to the type may lie outside the table: -1 or 7 gives an empty view.
    return v >= 0 && v < int(kSoundTypeNames.size()) ? kSoundTypeNames[size_t(v)] : std::string_view{};
}

std::optional<SoundType> SoundTypeFromName(std::string_view name) {
    // The match is exact, so "click" does not find "Click".
    for (size_t i = 0; i < kSoundTypeNames.size(); ++i)
        if (kSoundTypeNames[i] == name) return static_cast<SoundType>(i);
    return std::nullopt;
}

std::optional<std::string> SoundData::GetSound(SoundType soundType) const {
    auto it = soundCollection.find(soundType);
    if (it == soundCollection.end()) {
        engine::Log().error("SoundCollection does not have {}", ToString(soundType));
        return std::nullopt;
    }
    return it->second;
}

SoundData SoundData::Load(const engine::ResourceStore& resources) {
    SoundData data;
    std::string why;
    auto doc = resources.ReadJson(kResourcePath, &why);
    if (!doc) {
        engine::Log().warn("sounds: {}; no effects will play", why);
        return data;
    }
    const engine::Document& json = *doc;
    auto collection = json.find("soundCollection");
    if (!json.is_object() || collection == json.end() || !collection->is_object()) {
        engine::Log().warn("sounds: {} has no soundCollection object; no effects will play", kResourcePath);
        return data;
    }
    for (const auto& [name, clip] : collection->items()) {
        auto type = SoundTypeFromName(name);
        if (!type || !clip.is_string()) {
            engine::Log().warn("sounds: {} entry '{}' is not a sound type with a clip; left out", kResourcePath, name);
            continue;
        }
        data.soundCollection[*type] = clip.get<std::string>();
    }
    return data;
}

}  // namespace game
