/*
 * Fits a rectangle of a given aspect into a drawable: one side fills it, the other is derived and
 * rounded.
 */
#include "engine/platform/canvas_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

CanvasRect FitCanvas(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
    int dw = std::max(drawableWidth, 1);
    int dh = std::max(drawableHeight, 1);
    int aw = std::max(aspectWidth, 1);
    int ah = std::max(aspectHeight, 1);
    CanvasRect r;
    // Cross-multiplied in 64 bits so large sizes cannot overflow: 1920x1080 at 9:16 compares 30720
    // > 9720, giving width 608, x 656.
    if (int64_t(dw) * ah > int64_t(dh) * aw) {
        r.height = dh;
        r.width = std::clamp(int(std::lround(double(dh) * aw / ah)), 1, dw);
    } else {
        r.width = dw;
        r.height = std::clamp(int(std::lround(double(dw) * ah / aw)), 1, dh);
    }
    r.x = (dw - r.width) / 2;
    r.y = (dh - r.height) / 2;
    return r;
}

}  // namespace engine
