#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/app/sound_type.h"

namespace engine {
class ResourceStore;
}

namespace game {

// Which clip (a resource path such as "Sounds/click") each effect plays; content.
class SoundData {
public:
    static inline const std::string kResourcePath = "Data/SoundData";

    std::map<SoundType, std::string> soundCollection;

    // The clip for the type; none (with an error in the log) when the collection lacks it.
    std::optional<std::string> GetSound(SoundType soundType) const;

    // Reads the collection from the content. Unknown type names and non-text clips are left
    // out with a warning; a missing or malformed file gives an empty collection (logged).
    static SoundData Load(const engine::ResourceStore& resources);
};

}  // namespace game
