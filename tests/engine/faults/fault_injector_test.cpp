// Faults on outside operations: the text form, and what a caller sees through Deliver in each mode.
#include "engine/faults/fault_injector.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

// The rows also fix what a text leaves out: code 0, the stock message, the game clock, and times
// -1 when no count is given. In "fail -1 bad times 2" the minus belongs to the code and the
// trailing count is not part of the message.
TEST(ParseFault, ReadsEveryMode) {
    struct Case {
        const char* text;
        FaultMode mode;
        int code;
        const char* message;
        double delay;
        bool wall;
        int times;
    };
    const Case cases[] = {
        {"fail", FaultMode::Fail, 0, "injected failure", 0, false, -1},
        {"fail 3", FaultMode::Fail, 3, "injected failure", 0, false, -1},
        {"fail 503 service unavailable", FaultMode::Fail, 503, "service unavailable", 0, false, -1},
        {"fail -1 bad times 2", FaultMode::Fail, -1, "bad", 0, false, 2},
        {"never", FaultMode::NeverAnswer, 0, "", 0, false, -1},
        {"twice times 1", FaultMode::AnswerTwice, 0, "", 0, false, 1},
        {"late 5", FaultMode::AnswerLate, 0, "", 5, false, -1},
        {"late 2.5 wall", FaultMode::AnswerLate, 0, "", 2.5, true, -1},
        {"late 0 game times 3", FaultMode::AnswerLate, 0, "", 0, false, 3},
    };
    for (const Case& c : cases) {
        std::string error;
        auto f = ParseFault(c.text, &error);
        ASSERT_TRUE(f) << c.text << ": " << error;
        EXPECT_EQ(f->mode, c.mode) << c.text;
        EXPECT_EQ(f->code, c.code) << c.text;
        EXPECT_EQ(f->text, c.mode == FaultMode::Fail ? c.message : "") << c.text;
        EXPECT_DOUBLE_EQ(f->delaySeconds, c.delay) << c.text;
        EXPECT_EQ(f->wallClock, c.wall) << c.text;
        EXPECT_EQ(f->times, c.times) << c.text;
        // What is described reads back as the same fault.
        auto again = ParseFault(DescribeFault(*f), &error);
        ASSERT_TRUE(again) << DescribeFault(*f) << ": " << error;
        // Descriptions are compared instead of the input, because the input may spell out a
        // default, such as "game" in "late 0 game times 3", that a description may write
        // differently.
        EXPECT_EQ(DescribeFault(*again), DescribeFault(*f));
    }
}

// Several rows sit just past an accepted value: "late -1" beside "late 0", and "times 0" beside
// "times 1".
TEST(ParseFault, RefusesWhatItCannotRead) {
    const char* bad[] = {"", "explode", "fail x", "never 3", "twice again", "late", "late -1",
                         "late nan", "late 5 moon", "fail 1 times 0", "never times x"};
    for (const char* text : bad) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(ParseFault(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Running totals of what the caller was told; code and text keep only the latest failure.
struct Calls {
    int answers = 0;
    int failures = 0;
    int code = 0;
    std::string text;
};

class Deliver : public ::testing::Test {
public:
    // Makes one delivery, then ticks at 60 frames a second. With 0 seconds no tick runs, so only
    // answers given inside Deliver itself are counted. Adding 0.5 rounds to the nearest frame: 1.9
    // seconds is 114 ticks. The totals add up over several runs in one test.
    Calls Run(double seconds = 0) {
        faults().Deliver("store.buy", [this] { ++calls.answers; },
                         [this](int code, const std::string& text) {
                             ++calls.failures;
                             calls.code = code;
                             calls.text = text;
                         });
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.Tick(1.0 / 60);
        return calls;
    }
    FaultInjector& faults() { return world.Get<FaultInjector>(); }

    World world;
    Calls calls;
};

TEST(DeliverModes, EachModeAsTheCallerSeesIt) {
    struct Case {
        const char* fault;
        double runSeconds;
        int answers;
        int failures;
    };
    const Case cases[] = {
        {nullptr, 0, 1, 0},        {"fail 7 no", 0, 0, 1}, {"never", 5, 0, 0},
        {"twice", 0, 2, 0},        {"late 2", 1.9, 0, 0},  {"late 2", 2.1, 1, 0},
        {"late 1 wall", 1.1, 1, 0},
    };
    for (const Case& c : cases) {
        // Each row needs its own world and counters, or a fault or a pending answer would leak
        // into the next. The fixture is abstract until TestBody is defined, hence the empty one.
        struct Fresh : Deliver {
            void TestBody() override {}
        } d;
        // The null row is the baseline with no fault, and a null pointer must not reach the string
        // concatenation.
        if (c.fault) {
            ASSERT_TRUE(d.faults().SetFromText(std::string("store.buy ") + c.fault, nullptr)) << c.fault;
        }
        Calls got = d.Run(c.runSeconds);
        EXPECT_EQ(got.answers, c.answers) << (c.fault ? c.fault : "none");
        EXPECT_EQ(got.failures, c.failures) << (c.fault ? c.fault : "none");
    }
}

TEST_F(Deliver, AFailureCarriesItsCodeAndText) {
    ASSERT_TRUE(faults().SetFromText("store.buy fail 429 slow down", nullptr));
    Calls got = Run();
    EXPECT_EQ(got.code, 429);
    EXPECT_EQ(got.text, "slow down");
}

TEST_F(Deliver, GameSecondsStandStillWhileTheGameIsPausedButWallSecondsDoNot) {
    // At scale 0 the 180 ticks of Run(3) add no game time, so a one-second game delay never runs
    // out.
    world.clock().SetTimeScale(0);
    ASSERT_TRUE(faults().SetFromText("store.buy late 1 game", nullptr));
    EXPECT_EQ(Run(3).answers, 0);
    calls = {};
    ASSERT_TRUE(faults().SetFromText("store.buy late 1 wall", nullptr));
    // The scale is still 0, so an answer held by the game clock cannot add to this count.
    EXPECT_EQ(Run(1.2).answers, 1);
}

TEST_F(Deliver, ACountedFaultWearsOffAndOffClearsAtOnce) {
    ASSERT_TRUE(faults().SetFromText("store.buy fail 1 x times 2", nullptr));
    Run();
    Run();
    Calls got = Run();
    EXPECT_EQ(got.failures, 2);
    EXPECT_EQ(got.answers, 1);
    EXPECT_EQ(faults().Find("store.buy"), nullptr);

    ASSERT_TRUE(faults().SetFromText("store.buy never", nullptr));
    ASSERT_TRUE(faults().SetFromText("store.buy off", nullptr));
    // The totals were not reset: one answer came from the third run above and one from this run.
    EXPECT_EQ(Run().answers, 2);
    // Only the two failed deliveries count as hits. The "never" fault was cleared before any
    // delivery met it, and clearing keeps the count.
    EXPECT_EQ(faults().State()["store.buy"]["hits"], 2);
    EXPECT_TRUE(faults().State()["store.buy"]["fault"].is_null());
}

TEST_F(Deliver, FaultsOnOneOperationLeaveOthersAlone) {
    ASSERT_TRUE(faults().SetFromText("remote_config.fetch never", nullptr));
    EXPECT_EQ(Run().answers, 1);
    std::string error;
    // An operation name with no fault after it is refused with a message.
    EXPECT_FALSE(faults().SetFromText("remote_config.fetch", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
