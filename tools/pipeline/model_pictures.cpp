/*
 * Flattens a template into one splat per marble, placing each at its part's offset plus its own
 * local position.
 */
#include "tools/pipeline/model_pictures.h"

namespace pipeline {

std::vector<Splat> TemplateSplats(const game::ModelTemplate& t, const Palette& palette,
                                  bool fullColour) {
    std::vector<Splat> out;
    for (const auto& part : t.parts)
        for (const auto& m : part.marbles) {
            int n = fullColour ? m.Number : 0;
            // A number outside the palette falls back to the base look.
            if (n < 0 || n >= palette.size()) n = 0;
            const PaletteColour& c = palette.colours[size_t(n)];
            out.push_back({part.resetVector3 + m.localPosition, t.marbleRadius, c.rgb / 255.0f, c.gloss});
        }
    return out;
}

}  // namespace pipeline
