/*
 * Checks that a row of entries tied to a scrollbar comes to rest on the nearest entry after a
 * drag, or on the clicked one after a click. Each test calls Build first, which makes the bar, the
 * entries and the swipe component, then moves the bar or clicks and runs enough frames for the
 * motion to end. Results are read from the bar's value, the selected index, the entries' scale and
 * the log.
 */
#include "game/selection/swipe.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_kit.h"

namespace game::test {
namespace {

class SwipeTest : public ::testing::Test {
protected:
    SwipeTest() { engine::SetConsoleLogLevel(spdlog::level::off); }

    // The entries are made before the component is added and the scrollbar is set before the first
    // tick. That one tick is enough for `pos` to be filled, which tests read straight after Build.
    void Build(int entries) {
        engine::GameObject& barGo = uikit::Box(world, nullptr, "Scrollbar");
        bar = &barGo.AddComponent<engine::Scrollbar>();
        engine::GameObject& rowGo = uikit::Box(world, nullptr, "Row");
        for (int i = 0; i < entries; ++i) uikit::Box(world, &rowGo.transform(), "Entry" + std::to_string(i));
        row = &rowGo.AddComponent<swipe>();
        row->scrollbar = bar;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
    }
    // The finger holds the row while the scrollbar is put at `value`, then lets go.
    void DragTo(float value) {
        // The press gets a frame of its own before the bar is moved, so the row already knows it
        // is held when the value jumps.
        Pointer(engine::PointerEvent::Type::Down);
        Frames(1);
        bar->SetValue(value);
        Frames(1);
        Pointer(engine::PointerEvent::Type::Up);
        Frames(1);
    }
    void Pointer(engine::PointerEvent::Type type) {
        engine::PointerEvent e;
        e.type = type;
        e.position = {5000, 5000};  // off the interface: only the held state matters here
        world.Get<engine::Input>().Feed(e);
    }
    float Scale(int i) { return row->transform().GetChild(i)->localScale().x; }

    engine::World world;
    engine::Scrollbar* bar = nullptr;
    swipe* row = nullptr;
};

// Five entries lie 1/(5-1) = 0.25 apart, and the border between two is halfway. So 0.05, below
// 0.125, goes back to 0, while 0.2, above it, goes on to 0.25.
TEST_F(SwipeTest, FiveEntriesSnapToQuarterSteps) {
    Build(5);
    ASSERT_EQ(row->pos, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    struct Case {
        float dragged;
        float settles;
        int entry;
    };
    const Case cases[] = {{0.05f, 0.0f, 0}, {0.2f, 0.25f, 1}, {0.3f, 0.25f, 1}, {0.55f, 0.5f, 2},
                          {0.8f, 0.75f, 3}, {0.97f, 1.0f, 4}};
    for (const Case& c : cases) {
        DragTo(c.dragged);
        Frames(120);
        EXPECT_NEAR(bar->value(), c.settles, 1e-3) << c.dragged;
        EXPECT_EQ(row->selected(), c.entry) << c.dragged;
        // The chosen entry grows to full size, the others shrink.
        EXPECT_NEAR(Scale(c.entry), 1.0f, 1e-3);
        // The modulo wraps the neighbour of the last entry: for entry 4 it checks entry 0.
        EXPECT_NEAR(Scale((c.entry + 1) % 5), 0.8f, 1e-3);
    }
}

// The halfway point is 0.5, so 0.4 falls back to the start and 0.6 goes on to the end.
TEST_F(SwipeTest, TwoEntriesSnapToTheEnds) {
    Build(2);
    DragTo(0.4f);
    Frames(120);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-3);
    DragTo(0.6f);
    Frames(120);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-3);
    EXPECT_EQ(row->selected(), 1);
}

// With one entry a spacing of 1/(n-1) would divide by zero, so the bar's value is checked to be
// finite. The empty row also has no scrollbar set and must still tick, with -1 as its selection.
TEST_F(SwipeTest, OneEntryIsSelectedAndNoneIsNothing) {
    Build(1);
    Frames(60);
    EXPECT_EQ(row->pos, std::vector<float>{0.0f});
    EXPECT_EQ(row->selected(), 0);
    EXPECT_NEAR(Scale(0), 1.0f, 1e-3);
    EXPECT_TRUE(std::isfinite(bar->value()));

    engine::World empty;
    engine::GameObject& rowGo = uikit::Box(empty, nullptr, "Row");
    swipe& nothing = rowGo.AddComponent<swipe>();
    for (int i = 0; i < 10; ++i) empty.Tick(1.0 / 60.0);
    EXPECT_TRUE(nothing.pos.empty());
    EXPECT_EQ(nothing.selected(), -1);
}

// The button is a child of Entry3, and the click is resolved to the index of that entry in the
// row. The names are checked after half a second, while the click is still being handled.
TEST_F(SwipeTest, AClickSettlesOnTheClickedEntryWithoutRenamingAnything) {
    Build(5);
    engine::GameObject& entry = row->transform().GetChild(3)->gameObject();
    engine::GameObject& button = uikit::Box(world, &entry.transform(), "Button");
    row->WhichBtnClicked(button);
    EXPECT_TRUE(row->runIt);
    EXPECT_EQ(row->btnNumber, 3);
    Frames(30);
    EXPECT_EQ(button.name(), "Button");
    EXPECT_EQ(entry.name(), "Entry3");
    Frames(90);
    EXPECT_FALSE(row->runIt);  // the window after a click lasts a second
    EXPECT_NEAR(bar->value(), 0.75f, 1e-3);
    EXPECT_EQ(row->selected(), 3);
}

// Build selects entry 0, then 0.9 is nearest to 1.0 among 0, 0.5 and 1, which selects entry 2. The
// value jumps there, so entry 1 is never logged and two lines remain.
TEST_F(SwipeTest, TheSelectedEntryIsLoggedOnlyWhenItChanges) {
    engine::LogCapture log;
    // The logger is shared by the whole process, so its level is put back for the tests that
    // follow.
    spdlog::level::level_enum before = engine::Log().level();
    engine::Log().set_level(spdlog::level::debug);
    Build(3);
    Frames(30);
    DragTo(0.9f);
    Frames(60);
    engine::Log().set_level(before);
    EXPECT_EQ(log.Count("Current Selected Level"), 2u);
    EXPECT_TRUE(log.Contains("Current Selected Level0"));
    EXPECT_TRUE(log.Contains("Current Selected Level2"));
}

}  // namespace
}  // namespace game::test
