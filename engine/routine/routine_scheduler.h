#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/routine/routine.h"

namespace engine {

class Clock;

// Runs routines for their owning components. A routine is destroyed (its frame freed,
// never resumed again) when it finishes, is stopped, or its owner stops all of its routines.
class RoutineScheduler {
public:
    enum class Phase { AfterUpdate, EndOfFrame };

    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(ComponentId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ComponentId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void Tick(Phase phase);
    // Real seconds until a routine next resumes without input: 0 when one waits for a frame or
    // a condition (checked every frame), kNothingDue when none runs.
    double SecondsUntilDue() const;
    // Tells whether an owner may still be resumed (not destroyed, nor marked for it).
    void SetOwnerCheck(std::function<bool(ComponentId)> isLive) { ownerIsLive_ = std::move(isLive); }

private:
    struct Entry {
        uint64_t id = 0;
        ComponentId owner;
        Routine::Handle root;
        RoutineState state;
        bool running = false;
        bool stopped = false;
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool IsReady(Entry& e, Phase phase);
    void Sweep();

    const Clock& clock_;
    std::function<bool(ComponentId)> ownerIsLive_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
