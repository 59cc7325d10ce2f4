#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InBack, OutSine, InOutSine };

// Maps linear progress t in [0,1] through the ease curve.
float ApplyEase(Ease ease, float t);

}  // namespace engine
