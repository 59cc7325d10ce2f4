/*
 * Carries the window's place between the preference store and the platform, fitting it to the
 * connected displays on the way in.
 */
#include "engine/platform/window_memory.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/store/pref_store.h"

namespace engine {

void RestoreWindow(Platform& platform, const PrefStore& prefs, WindowSize minimum) {
    platform.SetMinimumWindowSize(minimum);
    std::optional<WindowPlace> saved = LoadWindowPlace(prefs);
    // The minimum is already set by now, so it applies even on a first run with nothing saved.
    if (!saved || !platform.windowPlace()) return;
    RestoredPlace place = FitToDisplays(*saved, platform.displays(), minimum);
    if (!place.keepPosition) Log().info("window: the remembered place is on no connected display; centred");
    platform.PlaceWindow(place);
}

void RememberWindow(const Platform& platform, PrefStore& prefs) {
    std::optional<WindowPlace> place = platform.windowPlace();
    if (!place) return;
    StoreWindowPlace(prefs, *place);
    prefs.Save();
}

}  // namespace engine
