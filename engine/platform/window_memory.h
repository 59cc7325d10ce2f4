#pragma once
#include "engine/platform/window_place.h"

namespace engine {

class Platform;
class PrefStore;

// Puts the platform's window where the store remembers it, as far as that place still shows
// on a connected display, and keeps it at least `minimum` large.
void RestoreWindow(Platform& platform, const PrefStore& prefs, WindowSize minimum);

// Writes the window's place into the store and saves the store. Does nothing without a window.
void RememberWindow(const Platform& platform, PrefStore& prefs);

}  // namespace engine
