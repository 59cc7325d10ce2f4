#pragma once
#include <limits>

#include "engine/core/object_id.h"

namespace engine {

class World;

// "Nothing scheduled" for the idle deadlines below.
inline constexpr double kNothingDue = std::numeric_limits<double>::infinity();

// A per-world engine service (input, physics, tweens, UI, audio...). The world creates
// it on first use and ticks it at fixed points of the frame.
class Subsystem {
public:
    explicit Subsystem(World& world) : world_(world) {}
    virtual ~Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    World& world() const { return world_; }

    // Before Start and Update (input is read here).
    virtual void PreUpdate() {}
    // After Update, routines and delayed calls (tweens advance here).
    virtual void PostUpdate() {}
    // After LateUpdate (layout, render lists).
    virtual void PostLateUpdate() {}
    // An object is going away for good; drop whatever refers to it.
    virtual void OnObjectDestroyed(ObjectId id) {}
    // Real seconds until this service next has work to do without any input (0: every
    // frame; infinity: nothing scheduled). An idle loop sleeps until the soonest of these.
    virtual double SecondsUntilDue() const { return kNothingDue; }

private:
    World& world_;
};

}  // namespace engine
