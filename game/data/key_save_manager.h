/*
 * Holds the strings under which values are kept in the save store; changing one would leave values
 * already saved under the old string unfound.
 */
#pragma once
#include <string>

namespace game {

// Names of save-store keys.
class KeySaveManager {
public:
    static inline const std::string KeyDataProgressModels = "DataProgressModels";
    static inline const std::string KeyCoin = "Coin";
    static inline const std::string KeyDate = "Date";
    static inline const std::string KeyYear = "Year";
    // The stored text includes the "Key" prefix here and in KeyRating, unlike the others.
    static inline const std::string KeyTut = "KeyTut";
    static inline const std::string KeyRating = "KeyRating";
    static inline const std::string KeyColorR = "ColorR";
    static inline const std::string KeyColorG = "ColorG";
    static inline const std::string KeyColorB = "ColorB";
    static inline const std::string KeyColorA = "ColorA";
};

}  // namespace game
