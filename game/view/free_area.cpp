#include "game/view/free_area.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The height a part of `size` aims for: the middle of the view. A flat one (rails, a pad: in
// view fractions under an eighth as tall as wide, about a fifth in pixels on a portrait
// screen) aims a little lower, so the eye sees it a little from above, its top, not its edge.
float Aim(glm::vec2 size) { return size.y < size.x / 8.0f ? 0.42f : 0.5f; }

// The rectangle of `size` centred across the view at the height nearest its aim where it,
// grown by the margin, is clear.

std::optional<ViewRect> ClearPlace(const FreeArea& area, glm::vec2 size) {
    const float aim = Aim(size);
    constexpr int kSteps = 512;
    const glm::vec2 grow(area.margin);
    for (int i = 0; i <= kSteps; ++i) {
        // The aim, then outwards in turns: the first clear one is the nearest it.
        const float y = aim + (i % 2 ? 1.0f : -1.0f) * float((i + 1) / 2) / kSteps;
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
