/*
 * Feeds finished shares into a progress bar and checks the value it keeps and the value it shows.
 * Each UpdateProcess call adds to the total, which stops at 1. The shown value usually equals the
 * total, but on the call that crosses a quarter mark it is that quarter. ResetUI has to come
 * between runs, since the total and the count of crossed quarters carry over.
 */
#include "game/selection/process_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace game {
namespace {

class ProcessControllerTest : public ::testing::Test {
protected:
    ProcessControllerTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        bar = &world.CreateObject("Bar").AddComponent<ProcessController>();
    }
    engine::World world;
    ProcessController* bar = nullptr;
};

// Parts finished one by one: the text snaps to the quarter just crossed.
TEST_F(ProcessControllerTest, TheTextSnapsToTheQuarterJustCrossed) {
    struct Case {
        int parts;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {3, {"25%", "50%", "100%"}},
        {4, {"25%", "50%", "75%", "100%"}},
        {5, {"20%", "25%", "50%", "75%", "100%"}},
        {10, {"10%", "20%", "25%", "40%", "50%", "60%", "70%", "75%", "90%", "100%"}},
    };
    for (const Case& c : cases) {
        bar->ResetUI();
        std::vector<std::string> shown;
        for (int i = 0; i < c.parts; ++i) {
            // With 10 parts, the third call reaches 30% and crosses 25%, so 25% is shown; the
            // fourth crosses nothing and shows 40%. With 3 parts, the last call goes from 67% past
            // 75% to the end and shows 100%.
            bar->UpdateProcess(1.0f / float(c.parts));
            shown.push_back(bar->txtProcess);
        }
        EXPECT_EQ(shown, c.shown) << c.parts << " parts";
        EXPECT_FLOAT_EQ(bar->FillAmount, 1.0f);
        // Ends at 3 for every part count, even when one step passes the 75% mark and reaches the
        // end together.
        EXPECT_EQ(bar->number, 3);
    }
}

// At one third, the text side drops to 0.25 while the picture fill stays at 0.333, so the two must
// not be used in place of each other.
TEST_F(ProcessControllerTest, ShownProgressSnapsWhileTheBarKeepsTheExactValue) {
    engine::LogCapture log;
    bar->UpdateProcess(1.0f / 3.0f);
    EXPECT_FLOAT_EQ(bar->processFake, 0.25f);
    EXPECT_FLOAT_EQ(bar->imgProcessFullColorFill, 1.0f / 3.0f);
    EXPECT_TRUE(log.Contains("da vao day roi nhe"));
}

// Adding 100 to 0.5 must stop at 1, and a reset must clear the quarter count along with the fills
// and text.
TEST_F(ProcessControllerTest, PastFullItStaysFullAndResetEmptiesIt) {
    bar->UpdateProcess(0.5f);
    bar->UpdateProcess(100.0f);
    EXPECT_FLOAT_EQ(bar->FillAmount, 1.0f);
    EXPECT_EQ(bar->txtProcess, "100%");
    EXPECT_FLOAT_EQ(bar->processFake, 1.0f);
    bar->ResetUI();
    EXPECT_FLOAT_EQ(bar->FillAmount, 0.0f);
    EXPECT_EQ(bar->number, 0);
    EXPECT_EQ(bar->txtProcess, "0%");
    EXPECT_FLOAT_EQ(bar->imgProcessFullColorFill, 0.0f);
}

}  // namespace
}  // namespace game
