#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/pipeline/image.h"

namespace pipeline {

// An 8-bit palette PNG (up to 256 colours with transparency, chosen by median cut). Baked
// pictures have few hues, so this keeps them a third of the size of full RGBA with no
// visible loss; every PNG reader (stb_image included) expands it back to RGBA.
std::vector<uint8_t> EncodePngIndexed(const Image& image);

// Up to `maxColours` RGBA colours standing for the visible pixels of all the images, by
// weighted median cut; the same pixels always give the same colours.
std::vector<std::array<int, 4>> MedianCutPalette(const std::vector<const Image*>& images, size_t maxColours);

}  // namespace pipeline
