#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Categories of the catalogue. The value names build resource paths and analytics event
// names, so they are written exactly so, underscores included.
enum class TypeCatergory : int32_t {
    Rainbow_Friends = 0,
    Poppy_Playtime = 1,
    DC_Comic = 2,
    Marvel_Comic = 3,
    Vehicle = 4,
    Special = 5,
    None = 6,
    // The player's own imported models, kept in the save folder; listed after the rest.
    My_Models = 7,
};

// "Vehicle" for TypeCatergory::Vehicle; empty for a number that names no value.
std::string_view ToString(TypeCatergory value);
// The value named so; "None" and unknown names give nothing (None is never a real entry).
std::optional<TypeCatergory> TypeCatergoryFromName(std::string_view name);
// The label of a category button: every "_" shown as one blank.
std::string CatergoryLabel(TypeCatergory value);

}  // namespace game
