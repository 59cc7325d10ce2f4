#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// The colour number written in a marble's material name: the two characters at positions 1
// and 2 read as a decimal number ("M12_Red" gives 12). When they are not both digits (or the
// name is shorter than three characters): a marble that has no number yet (`current` -1)
// reads the single character at position 1 ("M7_Blue" and "x5" give 7 and 5); one that has a
// number keeps it. Nothing, with the reason in `error`, when the single character is not a
// digit either.
std::optional<int> ParseColourNumber(std::string_view materialName, int current = -1,
                                     std::string* error = nullptr);

// Whether a rotation about the vertical axis is exactly half a turn (after bringing it into
// 0..360); it selects how a part's marbles are ordered.
bool IsExactlyHalfTurn(float yawDegrees);

// Orderings of a part's marbles by their local positions. Ties keep whatever order the
// (unstable) sort leaves; the prepared order is then fixed in the template.
//   A: lower height first, then larger z, then smaller x.
//   B: smaller z first, then larger x; height is not compared.
//   SetY: lower height first, then smaller z, then larger x.
bool MarbleOrderA(const glm::vec3& a, const glm::vec3& b);
bool MarbleOrderB(const glm::vec3& a, const glm::vec3& b);
bool MarbleOrderSetY(const glm::vec3& a, const glm::vec3& b);

// The part's usual ordering: A when its parent is turned exactly half a turn, otherwise B.
// `positionOf(marble)` gives a marble's local position.
template <typename Marble, typename PositionOf>
void SetPostion(std::vector<Marble>& marbles, float parentWorldYawDegrees, PositionOf positionOf);
// The alternative ordering.
template <typename Marble, typename PositionOf>
void SetY(std::vector<Marble>& marbles, PositionOf positionOf);

}  // namespace game

#include <algorithm>

template <typename Marble, typename PositionOf>
void game::SetPostion(std::vector<Marble>& marbles, float parentWorldYawDegrees, PositionOf positionOf) {
    auto less = IsExactlyHalfTurn(parentWorldYawDegrees) ? MarbleOrderA : MarbleOrderB;
    std::sort(marbles.begin(), marbles.end(),
              [&](const Marble& a, const Marble& b) { return less(positionOf(a), positionOf(b)); });
}

template <typename Marble, typename PositionOf>
void game::SetY(std::vector<Marble>& marbles, PositionOf positionOf) {
    std::sort(marbles.begin(), marbles.end(), [&](const Marble& a, const Marble& b) {
        return MarbleOrderSetY(positionOf(a), positionOf(b));
    });
}
