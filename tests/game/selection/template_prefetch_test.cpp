// Background template reads: the result a tap takes, one read per model, failures, and
// waiting for reads still running.
#include "game/selection/template_prefetch.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace game {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

ModelTemplate Named(const std::string& type) {
    ModelTemplate t;
    t.type = type;
    return t;
}

// Waits until the worker has finished the read (a test of who reads, not of how fast).
void WaitUntilReady(const TemplatePrefetch& prefetch, TC c, TM m) {
    while (!prefetch.Ready(c, m)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(TemplatePrefetch, TakeGivesTheTemplateReadOnAnotherThreadOnceAndForgetsIt) {
    std::atomic<int> reads{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    TemplatePrefetch prefetch;
    auto loader = [&](TC, TM m) -> std::optional<ModelTemplate> {
        ++reads;
        if (std::this_thread::get_id() == caller) onCaller = true;
        return Named(std::string(ToString(m)));
    };
    prefetch.Start(TC::Vehicle, TM::Car, loader);
    prefetch.Start(TC::Vehicle, TM::Car, loader);  // already under way: no second read
    EXPECT_TRUE(prefetch.Pending(TC::Vehicle, TM::Car));
    EXPECT_FALSE(prefetch.Pending(TC::Vehicle, TM::Tank));

    WaitUntilReady(prefetch, TC::Vehicle, TM::Car);
    auto taken = prefetch.Take(TC::Vehicle, TM::Car);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(*taken);
    EXPECT_EQ((*taken)->type, "Car");
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(onCaller);
    // Taken once: a second take finds nothing and the caller reads for itself.
    EXPECT_FALSE(prefetch.Take(TC::Vehicle, TM::Car));
    EXPECT_FALSE(prefetch.Pending(TC::Vehicle, TM::Car));
}

TEST(TemplatePrefetch, ATakeOfAReadStillInTheQueueReadsItAtOnceInsteadOfWaitingItsTurn) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto caller = std::this_thread::get_id();
    std::atomic<int> carReads{0};
    std::atomic<bool> tankOnCaller{false};
    TemplatePrefetch prefetch;
    // The worker is held inside the first read; the second waits its turn behind it.
    prefetch.Start(TC::Vehicle, TM::Car, [&, released](TC, TM) -> std::optional<ModelTemplate> {
        released.wait();
        ++carReads;
        return Named("Car");
    });
    prefetch.Start(TC::Vehicle, TM::Tank, [&](TC, TM) -> std::optional<ModelTemplate> {
        tankOnCaller = std::this_thread::get_id() == caller;
        return Named("Tank");
    });
    auto tank = prefetch.Take(TC::Vehicle, TM::Tank);
    ASSERT_TRUE(tank && *tank);
    EXPECT_EQ((*tank)->type, "Tank");
    EXPECT_TRUE(tankOnCaller) << "read by the tap, not after the Car";
    EXPECT_EQ(carReads, 0);
    release.set_value();
    auto car = prefetch.Take(TC::Vehicle, TM::Car);
    ASSERT_TRUE(car && *car);
    EXPECT_EQ(carReads, 1);
}

TEST(TemplatePrefetch, ReadsNotBegunAreDroppedByForgetAndTheDestructor) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> reads{0};
    auto hold = [&, released](TC, TM) -> std::optional<ModelTemplate> {
        released.wait();
        ++reads;
        return Named("Car");
    };
    auto quick = [&](TC, TM) -> std::optional<ModelTemplate> {
        ++reads;
        return Named("Tank");
    };
    {
        TemplatePrefetch prefetch;
        prefetch.Start(TC::Vehicle, TM::Car, hold);
        prefetch.Start(TC::Vehicle, TM::Tank, quick);
        prefetch.Start(TC::Vehicle, TM::Truck, quick);
        prefetch.Forget(TC::Vehicle, TM::Tank);  // queued: dropped without a wait
        EXPECT_FALSE(prefetch.Pending(TC::Vehicle, TM::Tank));
        release.set_value();
    }
    // The Car was running or queued, the Truck queued: at most they ran, the Tank never.
    EXPECT_LE(reads, 2);
}

TEST(TemplatePrefetch, TakeWithoutAReadGivesNothingAndTheSameModelInAnotherCategoryIsApart) {
    TemplatePrefetch prefetch;
    EXPECT_FALSE(prefetch.Take(TC::Vehicle, TM::Car));
    prefetch.Start(TC::Special, TM::Car, [](TC, TM) -> std::optional<ModelTemplate> { return Named("Car"); });
    EXPECT_FALSE(prefetch.Take(TC::Vehicle, TM::Car));
    EXPECT_TRUE(prefetch.Take(TC::Special, TM::Car));
}

TEST(TemplatePrefetch, ForgettingACategoryDropsItsReadsAndKeepsTheOthers) {
    std::atomic<int> edition{1};  // which version of the files a read sees
    auto loader = [&](TC, TM m) -> std::optional<ModelTemplate> {
        return Named(std::string(ToString(m)) + std::to_string(edition.load()));
    };
    TemplatePrefetch prefetch;
    prefetch.Start(TC::My_Models, TM::Car, loader);
    prefetch.Start(TC::My_Models, TM::Tank, loader);
    prefetch.Start(TC::Vehicle, TM::Car, loader);
    prefetch.Forget(TC::My_Models);
    EXPECT_FALSE(prefetch.Pending(TC::My_Models, TM::Car));
    EXPECT_FALSE(prefetch.Take(TC::My_Models, TM::Tank));
    EXPECT_TRUE(prefetch.Pending(TC::Vehicle, TM::Car));
    // Forgotten: a new start reads the model as it is now.
    edition = 2;
    prefetch.Start(TC::My_Models, TM::Car, loader);
    auto again = prefetch.Take(TC::My_Models, TM::Car);
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->type, "Car2");
}

TEST(TemplatePrefetch, AFailedOrThrowingReadGivesAnEmptyResultNotAnError) {
    struct Case {
        const char* what;
        TemplatePrefetch::Loader loader;
    } cases[] = {
        {"no template", [](TC, TM) -> std::optional<ModelTemplate> { return std::nullopt; }},
        {"throws", [](TC, TM) -> std::optional<ModelTemplate> { throw std::runtime_error("disk gone"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplatePrefetch prefetch;
        prefetch.Start(TC::Vehicle, TM::Car, c.loader);
        auto taken = prefetch.Take(TC::Vehicle, TM::Car);
        ASSERT_TRUE(taken);  // the read ran
        EXPECT_FALSE(*taken);
    }
    TemplatePrefetch none;
    none.Start(TC::Vehicle, TM::Car, {});  // no loader: nothing to start
    EXPECT_FALSE(none.Pending(TC::Vehicle, TM::Car));
}

TEST(TemplatePrefetch, ARunningReadIsWaitedForByTakeForgetAndTheDestructor) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        std::promise<void> release, entered;
        std::shared_future<void> released = release.get_future().share();
        std::future<void> begun = entered.get_future();
        std::atomic<int> finished{0};
        std::atomic<bool> first{true};
        auto loader = [released, &finished, &entered, &first](TC, TM) -> std::optional<ModelTemplate> {
            if (first.exchange(false)) entered.set_value();
            released.wait();
            ++finished;
            return Named("Tank");
        };
        {
            TemplatePrefetch prefetch;
            prefetch.Start(TC::Vehicle, TM::Tank, loader);
            begun.wait();  // the worker is inside the read
            EXPECT_FALSE(prefetch.Ready(TC::Vehicle, TM::Tank));
            std::thread opener([&] { release.set_value(); });
            if (way == 0) {
                auto taken = prefetch.Take(TC::Vehicle, TM::Tank);
                ASSERT_TRUE(taken && *taken);
                EXPECT_EQ(finished, 1);
            } else if (way == 1) {
                prefetch.Forget(TC::Vehicle, TM::Tank);
                EXPECT_EQ(finished, 1);
                // Forgotten: a new start reads afresh.
                prefetch.Start(TC::Vehicle, TM::Tank, loader);
                EXPECT_TRUE(prefetch.Take(TC::Vehicle, TM::Tank));
                EXPECT_EQ(finished, 2);
            }
            opener.join();
        }
        EXPECT_GE(finished, 1);  // the destructor waited for a read nobody took
    }
}

}  // namespace
}  // namespace game
