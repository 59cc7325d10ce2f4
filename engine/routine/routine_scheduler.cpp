/*
 * Runs coroutines in steps. Start runs a routine at once up to its first suspension; after that,
 * Tick resumes those whose wait is over, and Resume stamps each new wait with the frame and
 * deadline that IsReady later tests. Stopping marks an entry and frees its coroutine, but the
 * entry stays listed until a Tick outside any routine sweeps it.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/subsystem.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace engine {

// Once this returns, the coroutine goes to its final suspension, so a parent awaiting a failed
// sub-routine resumes as if it had finished normally.
void Routine::promise_type::unhandled_exception() {
    // A throwing routine ends; the frame keeps running.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log().error("routine ended by exception: {}", e.what());
    } catch (...) {
        Log().error("routine ended by unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->root) e->root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(ComponentId owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->root = routine.Release();
    if (!entry->root) return {};
    // Entries are held by pointer, so this address survives growth of entries_ when the routine
    // starts others.
    entry->root.promise().state = &entry->state;
    entry->state.leaf = entry->root;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    RoutineHandle h{e.id};
    Resume(e);
    return h;
}

void RoutineScheduler::Resume(Entry& e) {
    // Cleared before resuming, because the next co_await writes the new wait during resume().
    e.state.wait = {};
    e.running = true;
    ++depth_;
    e.state.leaf.resume();
    --depth_;
    e.running = false;
    if (e.state.done || e.stopped) {
        Finish(e);
        return;
    }
    auto& w = e.state.wait;
    w.frame = clock_.frameCount();
    if (!w.deadlineSet) {
        // Counted from the suspension: 0.5 seconds awaited at time 12.0 falls due at 12.5.
        if (w.kind == RoutineWait::Kind::GameSeconds) w.deadline = clock_.time() + w.seconds;
        if (w.kind == RoutineWait::Kind::RealSeconds) w.deadline = clock_.realtimeSinceStartup() + w.seconds;
        w.deadlineSet = true;
    }
}

void RoutineScheduler::Finish(Entry& e) {
    e.stopped = true;
    // A routine may stop itself, and destroying a coroutine while it executes is undefined; Resume
    // calls Finish again when control returns.
    if (e.running) return;  // destroyed once it suspends
    if (e.root) {
        e.root.destroy();
        e.root = {};
    }
}

bool RoutineScheduler::IsReady(Entry& e, Phase phase) {
    const auto& w = e.state.wait;
    using K = RoutineWait::Kind;
    if (phase == Phase::EndOfFrame) return w.kind == K::EndOfFrame;
    switch (w.kind) {
        // A wait stamped in frame 10 holds until frame 11, however often Tick runs in frame 10.
        case K::None:
        case K::NextFrame: return clock_.frameCount() > w.frame;
        case K::EndOfFrame: return false;
        // The margin lets a clock that rounding left a hair short of the deadline count as due.
        case K::GameSeconds: return clock_.time() >= w.deadline - 1e-9;
        case K::RealSeconds: return clock_.realtimeSinceStartup() >= w.deadline - 1e-9;
        case K::Until: return !w.predicate || w.predicate();
    }
    return false;
}

double RoutineScheduler::SecondsUntilDue() const {
    using K = RoutineWait::Kind;
    double soonest = kNothingDue;
    for (const auto& e : entries_) {
        if (e->stopped || !e->root) continue;
        if (e->owner && ownerIsLive_ && !ownerIsLive_(e->owner)) continue;
        const RoutineWait& w = e->state.wait;
        // These have no known due time, so the answer is now.
        if (w.kind != K::GameSeconds && w.kind != K::RealSeconds) return 0;
        const bool real = w.kind == K::RealSeconds;
        soonest = std::min(soonest, w.deadlineSet ? clock_.RealSecondsUntil(w.deadline, real)
                                                  : (real ? w.seconds : clock_.RealSecondsUntil(clock_.time() + w.seconds, false)));
    }
    return soonest;
}

void RoutineScheduler::Tick(Phase phase) {
    // Routines started during this pass wait for the next one.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.root) continue;
        if (!IsReady(e, phase)) continue;
        if (e.owner && ownerIsLive_ && !ownerIsLive_(e.owner)) continue;  // stopped when it goes
        Resume(e);
    }
    // Erasing would shift the list under an outer Tick's index, so a Tick called from a routine
    // leaves it alone.
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running && !e->root; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id && !e->stopped) Finish(*e);
    }
}

void RoutineScheduler::StopAll(ComponentId owner) {
    for (auto& e : entries_) {
        if (e->owner == owner && !e->stopped) Finish(*e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

}  // namespace engine
