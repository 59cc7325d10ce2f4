#pragma once
#include "game/model/model_template.h"
#include "tools/pipeline/palette.h"
#include "tools/pipeline/splat_renderer.h"

namespace pipeline {

// The model's marbles as splats, every marble in the base look or in its own colour.
std::vector<Splat> TemplateSplats(const game::ModelTemplate& t, const Palette& palette,
                                  bool fullColour);

}  // namespace pipeline
