#pragma once
#include <string>

namespace game {

// Sound settings. Despite the name these are save-store keys, like those of KeySaveManager.
class PlayerPrefParameter {
public:
    static inline const std::string SOUND = "sound";
    static inline const std::string MUSIC = "music";
    static inline const std::string VIBRATION = "vibration";
};

}  // namespace game
