#pragma once
#include <cstdint>

namespace engine {

// Names an image held by the ImageStore. 0 is a plain white pixel, so an untextured quad
// and a quad whose picture is missing draw the same way: as a flat coloured rectangle.
using TextureId = uint32_t;
constexpr TextureId kWhiteTexture = 0;

}  // namespace engine
