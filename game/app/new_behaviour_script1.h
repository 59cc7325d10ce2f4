#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class PrefStore;
class SaveStore;
}  // namespace engine

namespace game {

// Developer tools: a reset of the player's progress and settings, and a time stamp in the log.
class NewBehaviourScript1 : public engine::Component {
public:
    // Deletes the background colour, the daily date, the progress record, the music switch and
    // the tutorial flag, and marks the rating prompt as never answered. The coins, "Year",
    // KeyRating, "sound" and "vibration" stay. Nothing loaded is reloaded here.
    void DeleteData();
    // " thoi gian " and the seconds since the app started, in the log.
    void SetUI();

    // The reset on the two stores; returns the keys that were there and are gone now. The
    // preference store is written out at once, so the reset holds if the game is killed.
    static std::vector<std::string> DeleteData(engine::SaveStore& save, engine::PrefStore& prefs);
};

}  // namespace game
