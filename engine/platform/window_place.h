#pragma once
#include <optional>
#include <vector>

namespace engine {

class PrefStore;

// Where a window sits on the desktop, in screen units: its windowed rectangle (kept while it
// is fullscreen, so leaving fullscreen goes back there) and whether it is fullscreen.
struct WindowPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

// A connected display's usable area, in the same units.
struct DisplayArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The smallest window (width, height) of the 9:16 canvas in which text of `smallestTextUnits`
// (reference-canvas units, 1080 across) is still `readablePixels` tall.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize MinimumWindowForText(float smallestTextUnits, float readablePixels = 12.0f);

// What to restore of a remembered place on these displays: the size, grown to the minimum
// and shrunk to the largest display; the position only while the window's top edge (where
// its title bar is grabbed) still shows on one of them, else nothing (the window is centred).
struct RestoredPlace {
    WindowPlace place;
    bool keepPosition = false;
};
RestoredPlace FitToDisplays(const WindowPlace& saved, const std::vector<DisplayArea>& displays, WindowSize minimum);

// The remembered place in the preference store (nothing when none was saved, or it is unusable).
std::optional<WindowPlace> LoadWindowPlace(const PrefStore& prefs);
// Writes it into the store; the caller decides when the store is saved.
void StoreWindowPlace(PrefStore& prefs, const WindowPlace& place);

}  // namespace engine
