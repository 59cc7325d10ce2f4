#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object_id.h"

namespace engine {

class Clock;

struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

// Calls a function after a span of game (or real) time. A call made for a component is
// dropped when the component is destroyed; a cancelled call never runs.
class DelayedCalls {
public:
    explicit DelayedCalls(const Clock& clock) : clock_(clock) {}

    TimerHandle After(double seconds, std::function<void()> fn, ComponentId owner = {},
                      bool realTime = false);
    void Cancel(TimerHandle handle);
    void CancelAll(ComponentId owner);
    bool IsPending(TimerHandle handle) const;
    size_t Count() const { return calls_.size(); }

    // Real seconds until the soonest call is due (game-time calls wait forever while the time
    // scale is 0); kNothingDue when none is pending.
    double SecondsUntilDue() const;
    // Runs every call that is due, earliest first; calls scheduled meanwhile wait their turn.
    void Tick();
    // Tells whether an owner may still be called back (not destroyed, nor marked for it).
    void SetOwnerCheck(std::function<bool(ComponentId)> isLive) { ownerIsLive_ = std::move(isLive); }

private:
    struct Call {
        uint64_t id;
        double due;
        bool realTime;
        ComponentId owner;
        std::function<void()> fn;
    };
    double Now(bool realTime) const;

    const Clock& clock_;
    std::function<bool(ComponentId)> ownerIsLive_;
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
