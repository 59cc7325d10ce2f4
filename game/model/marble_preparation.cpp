/*
 * Supplies the colour number and the sort comparators used when a part's marbles are prepared. The
 * comparators use strict comparisons, as std::sort requires.
 */
#include "game/model/marble_preparation.h"

#include <cmath>

namespace game {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<int> ParseColourNumber(std::string_view name, int current, std::string* error) {
    if (name.size() >= 3 && IsDigit(name[1]) && IsDigit(name[2])) return (name[1] - '0') * 10 + (name[2] - '0');
    // Comes before the single digit, so a marble already numbered 12 stays 12 when its name is
    // "M7_Blue".
    if (current != -1) return current;
    if (name.size() >= 2 && IsDigit(name[1])) return name[1] - '0';
    if (error) *error = "material name \"" + std::string(name) + "\" carries no colour number";
    return std::nullopt;
}

bool IsExactlyHalfTurn(float yawDegrees) {
    // fmod keeps the sign, so -180 is brought to 180 below and counts. The test has no tolerance:
    // 179.99 selects MarbleOrderB.
    float y = std::fmod(yawDegrees, 360.0f);
    if (y < 0) y += 360.0f;
    return y == 180.0f;
}

bool MarbleOrderA(const glm::vec3& a, const glm::vec3& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.z != b.z) return a.z > b.z;
    return a.x < b.x;
}

bool MarbleOrderB(const glm::vec3& a, const glm::vec3& b) {
    if (a.z != b.z) return a.z < b.z;
    return a.x > b.x;
}

bool MarbleOrderSetY(const glm::vec3& a, const glm::vec3& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.z != b.z) return a.z < b.z;
    return a.x > b.x;
}

}  // namespace game
