#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// How a fetched remote value becomes a tunable field. Each returns false, leaving `field` as
// it was, for a value that cannot be used.
// A switch: true/false, a number (0 is off), or the texts "true"/"false"/"1"/"0" in any case.
bool ReadRemoteValue(const nlohmann::json& value, bool& field);
// A whole number of seconds: a number or a numeric text, truncated toward zero, within the
// 32-bit range; a negative one counts as 0.
bool ReadRemoteValue(const nlohmann::json& value, int& field);
// An ad unit id (IsAdUnitId), or the text the field holds already.
bool ReadRemoteValue(const nlohmann::json& value, std::string& field);

// An ad unit id in the form the ad layer takes: 38 characters, an 11-character prefix of
// lower-case letters, digits and '-', then 16 digits, '/', 10 digits.
bool IsAdUnitId(const std::string& id);

}  // namespace game
