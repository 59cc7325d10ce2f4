/*
 * Checks what Signal does when its listeners change while an Emit is under way: one is
 * disconnected, added or cleared, or emits again. A listener stays attached while its Connection
 * lives, so the tests hold the connections in variables. Listeners write to a log, and its order
 * is then compared.
 */
#include "engine/core/signal.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Log = std::vector<std::string>;

TEST(Signal, AListenerDisconnectedDuringAnEmitIsNotCalledByIt) {
    Signal<> signal;
    Log log;
    // Declared before the first listener so that the lambda can refer to it, and filled in
    // afterwards.
    Signal<>::Connection second;
    auto first = signal.Connect([&] {
        log.push_back("first");
        second.Disconnect();
    });
    second = signal.Connect([&] { log.push_back("second"); });
    auto third = signal.Connect([&] { log.push_back("third"); });
    signal.Emit();
    EXPECT_EQ(log, (Log{"first", "third"}));
    EXPECT_FALSE(second.IsConnected());
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(Signal, AListenerThatDisconnectsItselfRunsToItsEndOnce) {
    Signal<int> signal;
    Log log;
    Signal<int>::Connection self;
    self = signal.Connect([&](int v) {
        // This drops the listener while its own lambda is running, so the captures must stay alive
        // until the call returns.
        self.Disconnect();
        log.push_back("got " + std::to_string(v));  // its own state is still there
    });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(log, (Log{"got 1"}));
}

TEST(Signal, AScopedConnectionDisconnectsOnDestructionAndAMoveKeepsOneOwner) {
    Signal<> signal;
    int calls = 0;
    std::optional<Signal<>::Connection> outer;
    {
        auto inner = signal.Connect([&] { ++calls; });
        signal.Emit();
        // Ownership moves out of the scope. The calls are counted once inside it and once after
        // it, which gives 2; after the reset the third emit adds none.
        outer = std::move(inner);
    }  // the moved-from connection going away disconnects nothing
    signal.Emit();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(outer->IsConnected());
    outer.reset();
    signal.Emit();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(Signal, EmittingFromInsideAListenerReachesEveryListenerForBothEmits) {
    Signal<int> signal;
    Log log;
    auto a = signal.Connect([&](int depth) {
        log.push_back("a" + std::to_string(depth));
        if (depth == 0) signal.Emit(1);
    });
    auto b = signal.Connect([&](int depth) { log.push_back("b" + std::to_string(depth)); });
    signal.Emit(0);
    // The inner Emit(1) runs to its end inside a's call, so b sees 1 before the outer emit gets to
    // it with 0.
    EXPECT_EQ(log, (Log{"a0", "a1", "b1", "b0"}));
}

TEST(Signal, AListenerAddedDuringAnEmitWaitsForTheNextOne) {
    Signal<> signal;
    Log log;
    std::vector<Signal<>::Connection> added;
    auto adder = signal.Connect([&] {
        log.push_back("adder");
        // The check for empty limits this to one extra listener, though the adder runs in both
        // emits.
        if (added.empty()) added.push_back(signal.Connect([&] { log.push_back("added"); }));
    });
    signal.Emit();
    EXPECT_EQ(log, (Log{"adder"}));
    signal.Emit();
    EXPECT_EQ(log, (Log{"adder", "adder", "added"}));
}

TEST(Signal, ClearDuringAnEmitStopsTheRestAndDisconnectsEveryone) {
    Signal<> signal;
    Log log;
    auto first = signal.Connect([&] {
        log.push_back("first");
        // Second is still waiting for its turn here, and both connections must report that they
        // are cut.
        signal.Clear();
    });
    auto second = signal.Connect([&] { log.push_back("second"); });
    signal.Emit();
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_FALSE(first.IsConnected());
    EXPECT_FALSE(second.IsConnected());
}

}  // namespace
}  // namespace engine
