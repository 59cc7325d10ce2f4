#pragma once

namespace game::template_limits {

// Far beyond any model; keeps coordinates exact enough as floats.
inline constexpr double kMaxCoordinate = 1e4;
inline constexpr int kMaxColourNumber = 999;
// Nesting a template never needs; deeper text is refused before it can exhaust the stack.
inline constexpr int kMaxDepth = 64;

}  // namespace game::template_limits
