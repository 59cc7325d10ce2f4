/*
 * Plays closing and reopening the program to check that a window's place survives in the
 * preference file. Each run builds a new world on the same file, and a fake platform stands in for
 * the desktop, recording what it is told. RememberWindow writes the place in one run and
 * RestoreWindow reads it in the next, fitted to the displays then present. Unusable values and a
 * platform without a window are covered too.
 */
#include "engine/platform/window_memory.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/headless_platform.h"
#include "engine/store/pref_store.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A desktop window without a desktop: it goes where it is told, on the displays it is given.
class FakeWindowPlatform : public HeadlessPlatform {
public:
    std::optional<WindowPlace> windowPlace() const override { return place; }
    std::vector<DisplayArea> displays() const override { return screens; }
    // The size and fullscreen flag are taken every time, the position only when it is to be kept.
    // Otherwise x and y stay as they were and centred records the choice, so a test can tell the
    // two outcomes apart.
    void PlaceWindow(const RestoredPlace& p) override {
        place.width = p.place.width;
        place.height = p.place.height;
        if (p.keepPosition) {
            place.x = p.place.x;
            place.y = p.place.y;
        } else {
            centred = true;
        }
        place.fullscreen = p.place.fullscreen;
    }
    void SetMinimumWindowSize(WindowSize size) override { minimum = size; }

    WindowPlace place{400, 60, 540, 960, false};  // where a fresh window opens
    std::vector<DisplayArea> screens{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    WindowSize minimum;
    bool centred = false;
};

class WindowMemoryTest : public ::testing::Test {
protected:
    // One run of the program: a fresh world opening the same preference file.
    struct Run {
        // Declared before prefs, which refers to the store inside this world.
        World world;
        PrefStore& prefs;
        explicit Run(const fs::path& file) : prefs(world.Get<PrefStore>()) { EXPECT_TRUE(prefs.Open(file)); }
    };
    TempDir dir_;
    // Built from dir_, so it has to be declared after it.
    fs::path file_ = dir_.path() / "prefs.db";
    const WindowSize minimum_{324, 576};
};

TEST_F(WindowMemoryTest, TheWindowComesBackWhereItWasClosed) {
    {
        // The inner scope destroys this world before the second run opens the file, so the place
        // can only come back through the file.
        Run first(file_);
        FakeWindowPlatform window;
        RestoreWindow(window, first.prefs, minimum_);
        EXPECT_EQ(window.place, (WindowPlace{400, 60, 540, 960, false})) << "nothing remembered yet";
        window.place = {2100, 200, 720, 1280, true};  // moved to the second display, fullscreen
        RememberWindow(window, first.prefs);
    }
    Run second(file_);
    FakeWindowPlatform window;
    RestoreWindow(window, second.prefs, minimum_);
    // The second display spans x from 1920 to 4480, so 2100 is still on screen and the position is
    // kept.
    EXPECT_EQ(window.place, (WindowPlace{2100, 200, 720, 1280, true}));
    EXPECT_FALSE(window.centred);
    EXPECT_EQ(window.minimum.width, minimum_.width);
    EXPECT_EQ(window.minimum.height, minimum_.height);
}

TEST_F(WindowMemoryTest, APlaceOffEveryDisplayIsIgnoredButTheSizeKept) {
    {
        Run first(file_);
        FakeWindowPlatform window;
        window.place = {2100, 200, 720, 1280, false};
        RememberWindow(window, first.prefs);
    }
    Run second(file_);
    FakeWindowPlatform window;
    window.screens = {{0, 0, 1920, 1080}};  // the second display is gone
    RestoreWindow(window, second.prefs, minimum_);
    EXPECT_TRUE(window.centred);
    // Still the x a fresh fake opens with: the stored 2100 lies beyond the remaining display,
    // which ends at 1920.
    EXPECT_EQ(window.place.x, 400);
    EXPECT_EQ(window.place.width, 720);
    // The stored height of 1280 is cut to the 1080 of that display, while the width of 720 already
    // fits.
    EXPECT_EQ(window.place.height, 1080) << "no taller than the display left";
}

TEST_F(WindowMemoryTest, UnusableStoredValuesLeaveTheWindowAlone) {
    {
        Run first(file_);
        // The position alone would be usable. A negative width and a height of the wrong type are
        // enough to have the whole place ignored, position included.
        first.prefs.SetInt("window.x", 10);
        first.prefs.SetInt("window.y", 10);
        first.prefs.SetInt("window.width", -5);
        first.prefs.SetString("window.height", "tall");
        first.prefs.Save();
    }
    Run second(file_);
    FakeWindowPlatform window;
    RestoreWindow(window, second.prefs, minimum_);
    EXPECT_EQ(window.place, (WindowPlace{400, 60, 540, 960, false}));
}

TEST_F(WindowMemoryTest, NoWindowNothingRemembered) {
    Run run(file_);
    HeadlessPlatform headless;
    RememberWindow(headless, run.prefs);
    // One missing key stands for the whole place: without a window no width is written.
    EXPECT_FALSE(run.prefs.HasKey("window.width"));
}

}  // namespace
}  // namespace engine
