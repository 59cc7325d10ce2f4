/*
 * Opens the first SDL game controller that reports rumble and drives both its motors at one level.
 * A successful open keeps the controller subsystem initialised, and the destructor closes the
 * controller before giving that subsystem back.
 */
#include "engine/platform/sdl/sdl_rumble.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

std::unique_ptr<Rumble> SdlRumble::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            const char* name = SDL_GameControllerName(c);
            return std::unique_ptr<Rumble>(
                new SdlRumble(c, std::string("rumble on ") + (name ? name : "a game controller")));
        }
        SDL_GameControllerClose(c);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

SdlRumble::~SdlRumble() {
    SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Play(float strength, int milliseconds) {
    // Clamping comes first so the product fits 16 bits: 0.5 becomes 32767, and a strength of 3
    // becomes 65535 rather than wrapping.
    const auto level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    return SDL_GameControllerRumble(controller_, level, level, Uint32(std::max(0, milliseconds))) == 0;
}

}  // namespace engine
