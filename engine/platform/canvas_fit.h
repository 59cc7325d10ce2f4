#pragma once

namespace engine {

// Where a portrait canvas sits in a drawable, in whole pixels from the bottom left.
struct CanvasRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

// The largest rectangle of the canvas's aspect (9:16 by default) that fits the drawable,
// centred; the rest are bars. Whole pixels keep the picture crisp at any window size.
CanvasRect FitCanvas(int drawableWidth, int drawableHeight, int aspectWidth = 9, int aspectHeight = 16);

}  // namespace engine
