#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_input_translator.h"

struct SDL_Window;

namespace engine {

class GlRenderer;

// A resizable SDL2 window with an OpenGL 3.3 core context; the 9:16 canvas is letterboxed
// into it at full drawable resolution.
class SdlPlatform : public Platform {
public:
    // Returns null with a one-line reason when there is no window system or no GL 3.3 core.
    static std::unique_ptr<SdlPlatform> Create(const PlatformOptions& options, std::string* error);
    ~SdlPlatform() override;

    int PollEvents(World& world, double waitSeconds) override;
    int canvasWidth() const override { return canvasWidth_; }
    int canvasHeight() const override { return canvasHeight_; }
    Renderer& renderer() override;
    void Present() override;
    bool vsync() const override { return vsync_; }
    double refreshRate() const override { return refreshRate_; }
    bool TakeRedrawRequest() override;
    std::unique_ptr<AudioBackend> CreateAudioBackend() override;
    std::unique_ptr<Rumble> CreateRumble() override;
    bool OpenUrl(const std::string& url, std::string* error) override;
    bool ShowErrorDialog(const std::string& title, const std::string& text) override;
    std::string Describe() const override;

    // Sets the window's size (tools and tests; players drag the window's edges).
    void Resize(int width, int height);

    std::optional<WindowPlace> windowPlace() const override;
    std::vector<DisplayArea> displays() const override;
    void PlaceWindow(const RestoredPlace& place) override;
    void SetMinimumWindowSize(WindowSize size) override;
    void SetFullscreen(bool on) override;

private:
    SdlPlatform() = default;
    void UpdateLayout();
    // Waits up to `seconds` for an event; false when none came.
    bool WaitForEvent(union SDL_Event& e, double seconds);
    // Returns 1 when the event was handled.
    int Handle(World& world, const union SDL_Event& e);
    // F11 and Alt+Enter switch fullscreen; true when `e` was one of them.
    bool HandleFullscreenKey(const union SDL_Event& e);
    // Notes the windowed rectangle, which fullscreen keeps for coming back.
    void TrackWindowedPlace();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    SdlInputTranslator input_;
    std::vector<InputEvent> pending_;
    CanvasMapping mapping_;
    int canvasWidth_ = 540, canvasHeight_ = 960;
    bool vsync_ = false;
    double refreshRate_ = 60;
    bool minimized_ = false;
    bool redraw_ = true;
    bool fullscreen_ = false;
    bool showOnPresent_ = false;  // shown once the first frame is ready, where it belongs
    bool fullscreenOnShow_ = false;
    WindowPlace windowed_;
    std::string videoDriver_;
};

}  // namespace engine
