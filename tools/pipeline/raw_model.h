#pragma once
#include <string>
#include <vector>

#include "game/model/model_template.h"
#include "tools/pipeline/palette.h"
#include "tools/pipeline/shape_script.h"
#include "tools/pipeline/voxeliser.h"

namespace pipeline {

// Marble spacing in model units; a marble's radius is half of it, so neighbours touch.
inline constexpr float kSpacing = 0.1f;
// A model this many marbles tall gets scale 1; taller ones are scaled down to the same size.
inline constexpr float kReferenceHeightMarbles = 40.0f;
// Rest heights of the parts stay below this, under the 0.5 the game lifts waiting parts to.
inline constexpr float kRestHeightSpan = 0.4f;

// Turns shell marbles into the authored hierarchy the game prepares: one part per script
// part in authored (bottom-up) order at rest (0, y, 0) with y rising part by part, marbles
// local to their part, material names carrying the colour numbers, and the position markers
// falling marbles are thrown from. Fails when a part ends up with no marbles.
bool BuildRawModel(const ShapeScript& script, const std::vector<Voxel>& marbles,
                   const Palette& palette, game::RawModel* out, std::string* error);

}  // namespace pipeline
