#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// A rectangle on the view in fractions of its width and height (0 at the left or bottom,
// 1 at the right or top).
struct ViewRect {
    glm::vec2 lo{0.0f}, hi{0.0f};
    glm::vec2 size() const { return hi - lo; }
    glm::vec2 centre() const { return (lo + hi) * 0.5f; }
};

// The space the part being coloured may take: above the bucket tray, clear of the HUD's
// controls, inside the view.
struct FreeArea {
    // The top of the tray.
    float floor = 0.19f;
    // What the part keeps clear of: the HUD's buttons, bar and labels.
    std::vector<ViewRect> controls;
    // Kept clear around the part, in view fractions.
    float margin = 0.012f;
    // Share of the largest clear rectangle the part takes, so it never touches the controls.
    float fill = 0.94f;

    // The play screen's usual layout: the top controls and the button columns at the sides.
    static FreeArea Default();

    // Where a part of `shape` goes: the largest copy of it that stays clear (times `fill`),
    // centred across the view and as near its middle as the controls let it be, so a pinch,
    // which zooms about the middle, zooms about the part. Nothing when not even a sliver fits.
    std::optional<ViewRect> Fit(glm::vec2 shape) const;
    // True when `r` lies above the floor, inside the view and on no control.
    bool Clears(const ViewRect& r) const;
};

}  // namespace game
