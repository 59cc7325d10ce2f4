#pragma once
#include <string>

#include "tools/pipeline/palette.h"

namespace pipeline::testing {

// A small palette: 0 is the base look, then five colours.
inline Palette SmallPalette() {
    Palette p;
    for (const char* name : {"Base", "Red", "Blue", "Green", "Ink", "Snow"}) {
        PaletteColour c;
        c.name = name;
        p.colours.push_back(c);
    }
    p.highlight.name = "White";
    p.dimmed.name = "Dark";
    return p;
}

}  // namespace pipeline::testing
