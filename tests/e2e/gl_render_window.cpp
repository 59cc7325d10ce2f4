// Pictures drawn by the real OpenGL renderer in a hidden window, checked pixel by pixel.
// Runs on SDL's offscreen driver (Mesa's EGL, no X server) unless SDL_VIDEODRIVER says otherwise.
#include "tests/e2e/gl_render_window.h"

#include <memory>

namespace engine::gl_checks {

SdlPlatform* g_platform = nullptr;

namespace {

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        platform_ = SdlPlatform::Create(o, &why);
        ASSERT_TRUE(platform_) << why;
        g_platform = platform_.get();
    }
    void TearDown() override {
        g_platform = nullptr;
        platform_.reset();
    }

private:
    std::unique_ptr<SdlPlatform> platform_;
};

}  // namespace
}  // namespace engine::gl_checks

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new engine::gl_checks::WindowEnvironment);
    return RUN_ALL_TESTS();
}
