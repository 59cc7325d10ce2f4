/*
 * Keeps a list of callbacks with due times on either the game or the real clock, and runs those
 * that are due when Tick is called. Callbacks may add or cancel calls while Tick runs, so it works
 * from a list of ids and looks each one up again.
 */
#include "engine/timer/delayed_calls.h"

#include <algorithm>

#include "engine/core/subsystem.h"
#include "engine/time/clock.h"

namespace engine {

double DelayedCalls::Now(bool realTime) const {
    return realTime ? clock_.realtimeSinceStartup() : clock_.time();
}

TimerHandle DelayedCalls::After(double seconds, std::function<void()> fn, ComponentId owner,
                                bool realTime) {
    uint64_t id = nextId_++;
    calls_.push_back(Call{id, Now(realTime) + std::max(0.0, seconds), realTime, owner, std::move(fn)});
    return TimerHandle{id};
}

void DelayedCalls::Cancel(TimerHandle handle) {
    std::erase_if(calls_, [&](const Call& c) { return c.id == handle.id; });
}

void DelayedCalls::CancelAll(ComponentId owner) {
    // Without this, an empty owner would match the calls that have none and cancel them all.
    if (!owner) return;
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

bool DelayedCalls::IsPending(TimerHandle handle) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == handle.id; });
}

double DelayedCalls::SecondsUntilDue() const {
    double soonest = kNothingDue;
    for (const Call& c : calls_) {
        // Tick won't run these, so they must not shorten the wait.
        if (c.owner && ownerIsLive_ && !ownerIsLive_(c.owner)) continue;
        soonest = std::min(soonest, clock_.RealSecondsUntil(c.due, c.realTime));
    }
    return soonest;
}

void DelayedCalls::Tick() {
    std::vector<std::pair<double, uint64_t>> due;
    for (const Call& c : calls_) {
        // An owner marked for destroy gets no more calls; its calls go when it does.
        if (c.owner && ownerIsLive_ && !ownerIsLive_(c.owner)) continue;
        // The small tolerance lets a call run when rounding leaves the clock just short of its due
        // time.
        if (Now(c.realTime) >= c.due - 1e-9) due.emplace_back(c.due, c.id);
    }
    // Earliest first; equal due times fall back to the id, so they run in the order they were
    // added.
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const auto id = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
        if (it == calls_.end()) continue;  // cancelled by an earlier call
        if (it->owner && ownerIsLive_ && !ownerIsLive_(it->owner)) continue;  // destroyed by one
        // Moved out and erased first, because the callback may change calls_ and invalidate the
        // iterator.
        auto fn = std::move(it->fn);
        calls_.erase(it);
        fn();
    }
}

}  // namespace engine
