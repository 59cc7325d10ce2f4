#pragma once
#include "tools/pipeline/palette.h"

namespace game::testing {

// The shipped game palette, read from the in-tree content.
const pipeline::Palette& ShippedPalette();

}  // namespace game::testing
