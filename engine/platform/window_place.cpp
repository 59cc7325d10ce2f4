/*
 * Turns a window rectangle into preferences and back, and adapts a remembered one to the displays
 * now connected. Loading rejects incomplete or impossible records; fitting then corrects the size
 * first and judges the position with that corrected size.
 */
#include "engine/platform/window_place.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/store/pref_store.h"

namespace engine {

namespace {

const std::string kX = "window.x";
const std::string kY = "window.y";
const std::string kWidth = "window.width";
const std::string kHeight = "window.height";
const std::string kFullscreen = "window.fullscreen";

// How much of the top edge must show to count as on a display: enough to grab it.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 24;
// Far beyond any desktop: a stored size past it is not a real window's.
constexpr int kLargestSide = 32768;

bool TopEdgeShows(const WindowPlace& w, const DisplayArea& d) {
    const int left = std::max(w.x, d.x), right = std::min(w.x + w.width, d.x + d.width);
    const int top = std::max(w.y, d.y), bottom = std::min(w.y + kGrabHeight, d.y + d.height);
    // On a display spanning 0 to 1920, a 540-wide window at x 1900 shows only 20 units and fails,
    // while x 1800 shows 120 and passes. The full 24-unit strip must be inside vertically, so y
    // -10 on a display starting at 0 fails too.
    return right - left >= std::min(kGrabWidth, w.width) && bottom - top >= kGrabHeight;
}

}  // namespace

WindowSize MinimumWindowForText(float smallestTextUnits, float readablePixels) {
    const float units = std::max(smallestTextUnits, 1.0f);
    // Text of 24 units kept at 12 pixels needs 12 * 1080 / 24 = 540 across, which gives a height
    // of 960. Rounding up keeps the text from falling below the limit.
    const int width = int(std::ceil(readablePixels * 1080.0f / units));
    return {width, int(std::ceil(width * 16.0 / 9.0))};
}

RestoredPlace FitToDisplays(const WindowPlace& saved, const std::vector<DisplayArea>& displays, WindowSize minimum) {
    RestoredPlace out;
    out.place = saved;
    int maxW = kLargestSide, maxH = kLargestSide;
    if (!displays.empty()) {
        maxW = maxH = 0;
        for (const DisplayArea& d : displays) {
            maxW = std::max(maxW, d.width);
            maxH = std::max(maxH, d.height);
        }
    }
    // std::clamp needs its lower bound no greater than its upper. With a minimum of 540, a
    // 1920-wide display gives 540 to 1920, and a 400-wide one gives 400 to 540.
    out.place.width = std::clamp(saved.width, std::min(minimum.width, maxW), std::max(maxW, minimum.width));
    out.place.height = std::clamp(saved.height, std::min(minimum.height, maxH), std::max(maxH, minimum.height));
    out.keepPosition = std::any_of(displays.begin(), displays.end(),
                                   [&](const DisplayArea& d) { return TopEdgeShows(out.place, d); });
    return out;
}

std::optional<WindowPlace> LoadWindowPlace(const PrefStore& prefs) {
    // The fullscreen key is not required here; when absent it reads as windowed.
    for (const std::string* key : {&kX, &kY, &kWidth, &kHeight})
        if (!prefs.HasKey(*key)) return std::nullopt;
    WindowPlace p;
    p.x = prefs.GetInt(kX);
    p.y = prefs.GetInt(kY);
    p.width = prefs.GetInt(kWidth);
    p.height = prefs.GetInt(kHeight);
    p.fullscreen = prefs.GetInt(kFullscreen, 0) != 0;
    if (p.width <= 0 || p.height <= 0 || p.width > kLargestSide || p.height > kLargestSide) return std::nullopt;
    return p;
}

void StoreWindowPlace(PrefStore& prefs, const WindowPlace& place) {
    prefs.SetInt(kX, place.x);
    prefs.SetInt(kY, place.y);
    prefs.SetInt(kWidth, place.width);
    prefs.SetInt(kHeight, place.height);
    prefs.SetInt(kFullscreen, place.fullscreen ? 1 : 0);
}

}  // namespace engine
