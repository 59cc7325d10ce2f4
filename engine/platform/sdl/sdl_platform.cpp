#include "engine/platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <malloc.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/canvas_fit.h"
#include "engine/platform/sdl/sdl_audio_backend.h"
#include "engine/platform/sdl/sdl_rumble.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

namespace {

void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// What GL the machine offers when it cannot give 3.3 core, for the error message.
std::string ProbeDefaultGl(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string found = std::string("OpenGL ") + (version ? version : "unknown") + " (" +
                        (renderer ? renderer : "unknown renderer") + ")";
    SDL_GL_DeleteContext(ctx);
    return found;
}

// Hands translated events to the world's Input, in the order they happened.
void FeedInput(World& world, const std::vector<InputEvent>& events) {
    if (events.empty()) return;
    Input& input = world.Get<Input>();
    for (const InputEvent& e : events) std::visit([&](const auto& ev) { input.Feed(ev); }, e);
}

// Drivers that show nothing on any screen: fine when chosen on purpose (tests, screenshots).
bool IsInvisibleDriver(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}
bool AskedForDriver() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformOptions& options, std::string* error) {
    // Software GL drivers allocate and free tens of megabytes of binning memory every frame;
    // with the default trim threshold the heap returns it to the system and faults it back in
    // each frame, which halved the frame rate in the render benchmark.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Touches are read as fingers; SDL must not also turn the mouse into a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!options.appId.empty()) {
        // SDL reads the window's class from the environment; one the user set stays.
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
        SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!AskedForDriver() && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // With no display SDL falls back to an invisible window that would run until killed.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY unset); use --headless";
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";

    // Hidden until the first frame: by then it has been moved where it was last closed.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    p->showOnPresent_ = !options.hidden;
    // Multisampling first; drop it when the machine does not offer it.
    std::vector<int> attempts = {0};
    if (options.msaaSamples > 1) attempts = {options.msaaSamples, 0};
    for (size_t i = 0; i < attempts.size(); ++i) {
        SetContextAttributes(attempts[i]);
        p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!p->window_) continue;
        p->context_ = SDL_GL_CreateContext(p->window_);
        if (p->context_ || i + 1 == attempts.size()) break;
        SDL_DestroyWindow(p->window_);
        p->window_ = nullptr;
    }
    if (!p->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!p->context_) {
        std::string found = ProbeDefaultGl(p->window_);
        if (error) *error = "needs OpenGL 3.3 core, found " + found;
        return nullptr;
    }
    SDL_GL_MakeCurrent(p->window_, p->context_);
    std::string why;
    p->renderer_ = GlRenderer::Create(&why);
    if (!p->renderer_) {
        if (error) *error = why;
        return nullptr;
    }
    // Some drivers (offscreen, some software paths) cannot sync to the display: not an error,
    // the loop paces itself instead.
    p->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!p->vsync_) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(p->window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        p->refreshRate_ = mode.refresh_rate;
    }
    p->UpdateLayout();
    p->TrackWindowedPlace();
    return p;
}

SdlPlatform::~SdlPlatform() {
    renderer_.reset();  // GL objects go while their context is current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer& SdlPlatform::renderer() { return *renderer_; }

void SdlPlatform::UpdateLayout() {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    CanvasRect c = FitCanvas(dw, dh);
    int cw = c.width, ch = c.height, cx = c.x, cy = c.y;
    mapping_ = CanvasMapping{ww, wh, dw, dh, cx, cy};
    canvasWidth_ = cw;
    canvasHeight_ = ch;
    renderer_->SetSurface(dw, dh, cx, cy, cw, ch);
    redraw_ = true;
}

bool SdlPlatform::TakeRedrawRequest() {
    bool r = redraw_;
    redraw_ = false;
    return r;
}

int SdlPlatform::Handle(World& world, const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        world.RequestQuit();
        return 1;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateLayout();
                TrackWindowedPlace();
                break;
            case SDL_WINDOWEVENT_MOVED:
                TrackWindowedPlace();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                redraw_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Whatever was held is let go: a release outside the window never comes.
                FeedInput(world, pending_);
                pending_.clear();
                input_.Reset();
                world.Get<Input>().CancelAll();
                world.SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                world.SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!minimized_) {
                    minimized_ = true;
                    world.SendApplicationPause(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                if (minimized_) {
                    minimized_ = false;
                    world.SendApplicationPause(false);
                }
                redraw_ = true;
                break;
            default:
                return 0;
        }
        return 1;
    }
    if (HandleFullscreenKey(e)) return 1;
    return input_.Translate(e, mapping_, pending_) ? 1 : 0;
}

bool SdlPlatform::HandleFullscreenKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    const bool toggle = key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT));
    if (!toggle) return false;
    // The game never sees these keys: a release alone would be a key it never saw pressed.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!fullscreen_);
    return true;
}

void SdlPlatform::TrackWindowedPlace() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (fullscreen_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // SDL reads where the inside of the window is but places its frame: keeping the frame's
    // corner stops the window creeping down by a title bar each time it is restored.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        windowed_.x -= left;
        windowed_.y -= top;
    }
}

std::optional<WindowPlace> SdlPlatform::windowPlace() const {
    WindowPlace p = windowed_;
    p.fullscreen = showOnPresent_ ? fullscreenOnShow_ : fullscreen_;
    return p;
}

std::vector<DisplayArea> SdlPlatform::displays() const {
    std::vector<DisplayArea> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void SdlPlatform::PlaceWindow(const RestoredPlace& place) {
    SetFullscreen(false);
    SDL_SetWindowSize(window_, std::max(place.place.width, 1), std::max(place.place.height, 1));
    if (place.keepPosition) {
        SDL_SetWindowPosition(window_, place.place.x, place.place.y);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    UpdateLayout();
    TrackWindowedPlace();
    if (place.place.fullscreen) SetFullscreen(true);
}

void SdlPlatform::SetMinimumWindowSize(WindowSize size) {
    SDL_SetWindowMinimumSize(window_, std::max(size.width, 1), std::max(size.height, 1));
}

void SdlPlatform::SetFullscreen(bool on) {
    // X11 drops the fullscreen state of a window that is not mapped yet: it waits for the show.
    if (showOnPresent_) {
        fullscreenOnShow_ = on;
        return;
    }
    if (on == fullscreen_) return;
    if (on) TrackWindowedPlace();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log().warn("window: cannot {} fullscreen: {}", on ? "go" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    UpdateLayout();
}

bool SdlPlatform::WaitForEvent(SDL_Event& e, double seconds) {
    int ms = std::max(1, int(seconds * 1000.0));
    // Drivers without an event source of their own (offscreen, dummy) make SDL poll every
    // millisecond while it waits: a thousand wake-ups a second at rest. Only the quit request
    // reaches them, so polling in steps of a frame or so is plenty.
    if (videoDriver_ == "offscreen" || videoDriver_ == "dummy") {
        constexpr int kStepMs = 15;
        for (int waited = 0; waited < ms; waited += kStepMs) {
            SDL_Delay(Uint32(std::min(kStepMs, ms - waited)));
            if (SDL_PollEvent(&e)) return true;
        }
        return false;
    }
    return SDL_WaitEventTimeout(&e, ms) != 0;
}

int SdlPlatform::PollEvents(World& world, double waitSeconds) {
    int handled = 0;
    SDL_Event e;
    // Minimised, nothing can be seen: tick slowly until the window comes back.
    if (minimized_) waitSeconds = std::max(waitSeconds, 0.1);
    bool got = SDL_PollEvent(&e) != 0;
    if (!got && waitSeconds > 0) got = WaitForEvent(e, waitSeconds);
    while (got) {
        handled += Handle(world, e);
        got = SDL_PollEvent(&e) != 0;
    }
    FeedInput(world, pending_);
    pending_.clear();
    return handled;
}

void SdlPlatform::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
    UpdateLayout();
    TrackWindowedPlace();
}

void SdlPlatform::Present() {
    if (showOnPresent_) {
        showOnPresent_ = false;
        SDL_ShowWindow(window_);
        if (fullscreenOnShow_) SetFullscreen(true);
    }
    SDL_GL_SwapWindow(window_);
}

std::unique_ptr<AudioBackend> SdlPlatform::CreateAudioBackend() {
    if (auto b = SdlAudioBackend::Open()) return b;
    return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<Rumble> SdlPlatform::CreateRumble() { return SdlRumble::Open(); }

std::string SdlPlatform::Describe() const {
    return "SDL " + videoDriver_ + " window, " + renderer_->Describe() + (vsync_ ? ", vsync" : ", no vsync");
}

}  // namespace engine

namespace engine {

bool SdlPlatform::OpenUrl(const std::string& url, std::string* error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

bool SdlPlatform::ShowErrorDialog(const std::string& title, const std::string& text) {
    // No parent: the game window is not shown before its first frame.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
