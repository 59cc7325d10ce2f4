#pragma once
#include <optional>
#include <string_view>

namespace game {

// The game's sound effects, stored as ints.
enum class SoundType {
    None = 0,
    BallImpact1 = 1,  // a coloured marble drops into place
    BallImpact2 = 2,
    BallImpact3 = 3,
    Win = 4,  // a model is finished
    BGMagnet = 5,
    Click = 6,  // every button press
};

std::string_view ToString(SoundType type);
std::optional<SoundType> SoundTypeFromName(std::string_view name);

}  // namespace game
