#pragma once

namespace game {

// The smallest text any screen draws, in reference-canvas units (1080 across). The desktop
// window is never made so small that this gets hard to read.
inline constexpr float kSmallestTextSize = 32.0f;

}  // namespace game
