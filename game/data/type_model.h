#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The colourable models. Value names build resource paths and analytics event names.
enum class TypeModel : int32_t {
    Armored_Vehicle = 0,
    Boxy = 1,
    Bunny = 2,
    Captain = 3,
    Green = 4,
    Ironman = 5,
    Minions = 6,
    Orange = 7,
    Plane = 8,
    Purple = 9,
    Rainbow = 10,
    Red = 11,
    Tank = 12,
    Train = 13,
    Truck = 14,
    Wednesday = 15,
    Willy = 16,
    Wuggy = 17,
    Hulk = 18,
    Car = 19,
    None = 20,
};

// Models the player imported take values from kFirstPlayerModel on, named when the game
// starts from its save folder. A name keeps its value for the life of the process; a name
// that is already a shipped model's keeps that value (its records sit in another category).
inline constexpr int32_t kFirstPlayerModel = 1000;
TypeModel RegisterPlayerModel(std::string_view name);

std::string_view ToString(TypeModel value);
// The value named so; "None" and unknown names give nothing.
std::optional<TypeModel> TypeModelFromName(std::string_view name);
// A model's name as a player reads it: every "_" shown as one blank.
std::string ModelLabel(TypeModel value);

}  // namespace game
