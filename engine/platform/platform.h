#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/platform/window_place.h"
#include "engine/platform/rumble.h"
#include "engine/render/renderer.h"

namespace engine {

class World;

// How a platform starts.
struct PlatformOptions {
    std::string title = "marbles";
    int width = 540;  // window size in screen units; the canvas is letterboxed to 9:16
    int height = 960;
    int msaaSamples = 4;  // 0 or 1: none; the platform falls back when it is not offered
    bool vsync = true;
    bool hidden = false;  // no visible window (benchmarks, picture baking)
    // Names the window to the desktop so it matches the installed desktop entry.
    std::string appId;
};

// Where the game meets the machine: window and input events in, frames out, a sound device.
// The desktop platform is SDL2 + OpenGL; the headless one has none of them.
class Platform {
public:
    virtual ~Platform() = default;

    // Handles pending window and input events, first waiting up to `waitSeconds` for one when
    // nothing is pending (0: never wait). Input goes to the world's Input; focus and minimise
    // become application focus and pause; closing the window asks the world to quit.
    // Returns how many events were handled.
    virtual int PollEvents(World& world, double waitSeconds) = 0;

    // Size of the portrait canvas in pixels: the viewport the camera and the UI draw into.
    virtual int canvasWidth() const = 0;
    virtual int canvasHeight() const = 0;

    virtual Renderer& renderer() = 0;
    // Shows the frame just rendered. With vsync this waits for the display.
    virtual void Present() = 0;
    virtual bool vsync() const = 0;
    // True once after the window was uncovered or resized: the last picture must be drawn again.
    virtual bool TakeRedrawRequest() { return false; }
    virtual double refreshRate() const = 0;  // frames per second to pace at without vsync

    // The sound device for the Audio subsystem; a silent one when there is none.
    virtual std::unique_ptr<AudioBackend> CreateAudioBackend() = 0;
    // A vibration motor (a game controller's rumble) when one is plugged in; none otherwise.
    virtual std::unique_ptr<Rumble> CreateRumble() { return nullptr; }

    // Opens an address in the user's browser; false (and why) where there is none.
    virtual bool OpenUrl(const std::string& url, std::string* error) {
        if (error) *error = "no desktop to open " + url + " with";
        return false;
    }

    // Tells the player something that stops the game, in a window of its own, and returns when
    // it is dismissed; false where there is nothing to show it on (the caller has said it on
    // stderr already).
    virtual bool ShowErrorDialog(const std::string& title, const std::string& text) { return false; }

    virtual std::string Describe() const = 0;

    // The window on the desktop; platforms without one have nothing to place.
    virtual std::optional<WindowPlace> windowPlace() const { return std::nullopt; }
    // The connected displays' usable areas.
    virtual std::vector<DisplayArea> displays() const { return {}; }
    // Sizes and, when `keepPosition`, moves the window (else centres it), then goes
    // fullscreen or not as the place says.
    virtual void PlaceWindow(const RestoredPlace& place) {}
    virtual void SetMinimumWindowSize(WindowSize size) {}
    // Fullscreen on the window's display, the portrait picture letterboxed; off: back to
    // the windowed place.
    virtual void SetFullscreen(bool on) {}
};

}  // namespace engine
