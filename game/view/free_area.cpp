#include "game/view/free_area.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The rectangle of `size` centred across the view at the height nearest its middle where it,
// grown by the margin, is clear.
std::optional<ViewRect> ClearPlace(const FreeArea& area, glm::vec2 size) {
    constexpr int kSteps = 512;
    const glm::vec2 grow(area.margin);
    for (int i = 0; i <= kSteps; ++i) {
        // 0.5, then outwards in turns: the first clear one is the nearest the middle.
        const float y = 0.5f + (i % 2 ? 1.0f : -1.0f) * float((i + 1) / 2) / kSteps;
        const ViewRect r{{0.5f - size.x * 0.5f, y - size.y * 0.5f}, {0.5f + size.x * 0.5f, y + size.y * 0.5f}};
        if (area.Clears({r.lo - grow, r.hi + grow})) return r;
    }
    return std::nullopt;
}

}  // namespace

FreeArea FreeArea::Default() {
    FreeArea area;
    area.controls = {
        {{0.0f, 0.87f}, {1.0f, 1.0f}},     // back, bar, coins, pause
        {{0.82f, 0.44f}, {1.0f, 1.0f}},    // the button column on the right
        {{0.0f, 0.19f}, {0.18f, 0.28f}},   // find the rest
        {{0.82f, 0.19f}, {1.0f, 0.28f}},   // auto-fill
    };
    return area;
}

bool FreeArea::Clears(const ViewRect& r) const {
    if (r.lo.y < floor || r.hi.y > 1.0f || r.lo.x < 0.0f || r.hi.x > 1.0f) return false;
    return std::none_of(controls.begin(), controls.end(), [&r](const ViewRect& c) {
        return c.hi.x > r.lo.x && c.lo.x < r.hi.x && c.hi.y > r.lo.y && c.lo.y < r.hi.y;
    });
}

std::optional<ViewRect> FreeArea::Fit(glm::vec2 shape) const {
    if (!(shape.x > 0.0f) || !(shape.y > 0.0f)) return std::nullopt;
    auto place = [&](float scale) { return ClearPlace(*this, shape * scale); };
    // Grows until it no longer fits: a larger box only meets more of the controls.
    float fits = 0.0f, fails = std::min(1.0f / shape.x, 1.0f / shape.y);
    if (place(fails)) fits = fails;
    for (int i = 0; i < 30 && fits < fails; ++i) {
        const float mid = (fits + fails) * 0.5f;
        (place(mid) ? fits : fails) = mid;
    }
    if (!(fits > 0.0f)) return std::nullopt;
    return place(fits * fill);
}

}  // namespace game
