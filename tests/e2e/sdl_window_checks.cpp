// The window itself: the letterboxed canvas and what SDL delivers to the game.
#include "tests/e2e/gl_render_window.h"

#include "engine/input/input.h"

namespace engine::gl_checks {
namespace {

TEST_F(GlRenderTest, AWideWindowLetterboxesTheCanvas) {
    // The canvas keeps the full height of 480 and takes 480 * 9 / 16 = 270 of the width, which
    // leaves (800 - 270) / 2 = 265 pixels of bar on the left and on the right.
    g_platform->Resize(800, 480);
    EXPECT_EQ(g_platform->canvasHeight(), 480);
    EXPECT_EQ(g_platform->canvasWidth(), 270);
    AddBatch({Sphere({0, 0, 0}, 0.5f, red)});
    const FrameImage& img = Draw();
    EXPECT_EQ(img.width, 270);
    EXPECT_EQ(img.height, 480);
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 2)));
    EXPECT_GT(Pixel(2, 2).r, 240);  // the canvas corner shows the background, not a bar
}

// What SDL delivers reaches Input and the world's app events, mapped into the letterboxed
// canvas (pixels from its bottom left).
class AppEventProbe : public Component {
public:
    // Callbacks append in the order they arrive, so one comparison checks both which events came
    // and their sequence.
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class SdlEventsTest : public ::testing::Test {
protected:
    // Pumping first moves what the system still holds, such as news of the resize, into SDL's
    // queue, so the flush can drop it and the test starts with an empty queue. The zero-length
    // tick then lets the new probe start before events reach it.
    void SetUp() override {
        ASSERT_NE(g_platform, nullptr);
        g_platform->Resize(800, 480);  // canvas 270x480, 265 pixels of bar on each side
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        probe = &world.CreateObject("probe").AddComponent<AppEventProbe>();
        world.Tick(0.0);
    }
    // The platform is shared by all tests and remembers held buttons and fingers: what a test
    // left pressed is let go (as when the window loses focus), so the next one's first press
    // counts whatever the order.
    void TearDown() override {
        PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        Deliver();
    }
    // Polls without waiting, then runs one frame of a 60th of a second. Whatever was pushed since
    // the last call lands in that same frame, so a press and a move that must be seen apart need a
    // call each.
    void Deliver() {
        g_platform->PollEvents(world, 0.0);
        world.Tick(1.0 / 60.0);
    }
    // Takes window pixels counted from the top left, as SDL reports them, so at this window size
    // canvas x is x - 265 and canvas y is 480 - y. Motion and button events use different members
    // of the SDL_Event union, hence the two branches. The `which` value tells a real mouse from
    // one SDL derives from a touch.
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    Input& input() { return world.Get<Input>(); }

    World world;
    // Borrowed: the world's object holds the component.
    AppEventProbe* probe = nullptr;
};

TEST_F(SdlEventsTest, TheMouseIsPointerZeroInCanvasPixels) {
    // Window x 400 less the 265 pixel bar is canvas x 135. A y of 240 is the middle of the window
    // and reads the same from the top or the bottom, so the flip is left to the move below, where
    // 480 - 200 = 280.
    PushMouse(SDL_MOUSEBUTTONDOWN, 265 + 135, 240);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_NEAR(input().GetTouch(0).position.x, 135.0f, 0.5f);
    EXPECT_NEAR(input().GetTouch(0).position.y, 240.0f, 0.5f);
    PushMouse(SDL_MOUSEMOTION, 265 + 145, 200);
    Deliver();
    EXPECT_NEAR(input().GetTouch(0).position.y, 280.0f, 0.5f);  // y grows upward
    PushMouse(SDL_MOUSEBUTTONUP, 265 + 145, 200);
    Deliver();
    EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(SdlEventsTest, MouseEventsMadeUpFromTouchesAreDroppedAndFingersCountOnce) {
    // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400, less the bar is 135,
    // and 0.25 * 480 = 120 from the top is 360 from the bottom.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    // The same spot in mouse pixels, tagged as SDL tags the mouse events it makes from touches. If
    // it were let through, there would be two touches instead of one.
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 120, SDL_TOUCH_MOUSEID);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    // Id 0 belongs to the mouse, so a real finger has to get another one.
    EXPECT_GT(input().GetTouch(0).fingerId, 0);
    EXPECT_NEAR(input().GetTouch(0).position.x, 135.0f, 0.5f);
    EXPECT_NEAR(input().GetTouch(0).position.y, 360.0f, 0.5f);
}

TEST_F(SdlEventsTest, EscapeIsTheBackKeyAndTheWheelReachesInput) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&k);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    w.wheel.preciseY = 1.0f;
    SDL_PushEvent(&w);
    Deliver();
    EXPECT_TRUE(input().GetKeyDown("Escape"));
    EXPECT_GT(input().mouseScrollDelta().y, 0.0f);
}

TEST_F(SdlEventsTest, CtrlDragBecomesATwoFingerPinch) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LCTRL;
    k.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    // The key is queued ahead of the button, so Ctrl is already down when the press is handled.
    SDL_PushEvent(&k);
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    PushMouse(SDL_MOUSEMOTION, 420, 240);
    Deliver();
    EXPECT_TRUE(input().GetKey("Left Ctrl"));
    EXPECT_EQ(input().realTouchCount(), 1);
    EXPECT_EQ(input().touchCount(), 2);  // the mirrored stand-in finger
    PushMouse(SDL_MOUSEBUTTONUP, 420, 240);
    // The event still holds the Ctrl key's codes, so changing the type alone makes the matching
    // release.
    k.type = SDL_KEYUP;
    SDL_PushEvent(&k);
    Deliver();
}

TEST_F(SdlEventsTest, FocusAndMinimiseBecomeAppEventsAndLosingFocusLetsGo) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Four window events go through one poll, and the probe must still see each of them, in the
    // order pushed.
    Deliver();
    std::vector<std::string> expected = {"blur", "pause", "resume", "focus"};
    EXPECT_EQ(probe->seen, expected);
    // The dropped press stays listed for this frame as a cancelled touch, so the game can tell it
    // from a normal release.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
    // The press the window never saw released does not leave the pointer stuck.
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    // This is a second button-down with no button-up between, and it counts as a new press only
    // because losing focus cleared the first.
    EXPECT_TRUE(input().GetMouseButtonDown(0));
}

TEST_F(SdlEventsTest, F11AndAltEnterSwitchFullscreenAndTheGameNeverSeesThem) {
    // A copy, so the size from before the switches is still there to compare with at the end.
    const WindowPlace windowed = *g_platform->windowPlace();
    ASSERT_FALSE(windowed.fullscreen);
    struct Press {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        bool fullscreenAfter;
    };
    // Each press toggles what the one before it left, so the order matters: in, out, in, out. An
    // even number of them ends the loop in a window, as the size checks after it need.
    const Press presses[] = {{SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, true},
                             {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, false},
                             {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true},
                             {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false}};
    for (const Press& p : presses) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = p.sym;
        k.key.keysym.scancode = p.scancode;
        k.key.keysym.mod = p.mod;
        SDL_PushEvent(&k);
        k.type = SDL_KEYUP;
        // Down and up arrive in one poll and must switch once, not twice.
        SDL_PushEvent(&k);
        Deliver();
        EXPECT_EQ(g_platform->windowPlace()->fullscreen, p.fullscreenAfter) << SDL_GetKeyName(p.sym);
        // Both edges are checked, since a release passed on without its press would also be a key
        // the game should not see.
        EXPECT_FALSE(input().GetKeyDown(SDL_GetKeyName(p.sym)));
        EXPECT_FALSE(input().GetKeyUp(SDL_GetKeyName(p.sym)));
    }
    // Back in a window, where it was before.
    EXPECT_EQ(g_platform->windowPlace()->width, windowed.width);
    EXPECT_EQ(g_platform->windowPlace()->height, windowed.height);
    // Plain Return is the game's.
    SDL_Event r{};
    // The zeroed event carries no modifier, which is what sets this Return apart from the
    // Alt+Return above.
    r.type = SDL_KEYDOWN;
    r.key.keysym.sym = SDLK_RETURN;
    r.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&r);
    Deliver();
    EXPECT_TRUE(input().GetKeyDown("Return"));
    EXPECT_FALSE(g_platform->windowPlace()->fullscreen);
    r.type = SDL_KEYUP;
    SDL_PushEvent(&r);
    Deliver();
}

TEST_F(SdlEventsTest, ClosingTheWindowAsksTheWorldToQuit) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // There is no tick here: the request must already be set by the polling itself.
    g_platform->PollEvents(world, 0.0);
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace engine::gl_checks
