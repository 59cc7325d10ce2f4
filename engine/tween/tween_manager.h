#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/subsystem.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class TweenManager;

// A value animated from where it is when the tween starts (after its delay) to an end
// value. Bound to a target object: once the target is destroyed the tween stops quietly. It
// may be bound to an owning component as well: once that is destroyed the tween stops too, and
// its completion never runs.
struct TweenSpec {
    ObjectId target;
    ComponentId owner;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    // Reads the start value (called when the delay has passed).
    std::function<void()> capture;
    // Writes the value for eased progress e in [0,1] (may overshoot for back eases).
    std::function<void(float e)> apply;
    std::function<void()> onComplete;
};

// Chained settings for a tween that was just created: Move(...).SetEase(...).OnComplete(...).
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}

    TweenRef& SetEase(Ease ease);
    TweenRef& SetDelay(float seconds);
    // Advances on real time, unaffected by the time scale.
    TweenRef& SetUpdate(bool realTime);
    // Runs once, when the tween reaches its end (not when killed).
    TweenRef& OnComplete(std::function<void()> fn);
    // Ties the tween to a component: when the component is destroyed (or marked for it) the
    // tween stops and its completion never runs.
    TweenRef& BindTo(const Component& owner);
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

class TweenManager : public Subsystem {
public:
    explicit TweenManager(World& world) : Subsystem(world) {}

    TweenRef Add(TweenSpec settings);
    // Stops every tween of the target; with complete, jumps them to their end first.
    int Kill(ObjectId target, bool complete = false);
    void KillAll();
    // Plays every live tween again from its start value.
    void RestartAll();
    size_t ActiveCount() const;

    void PostUpdate() override;
    // 0 while a tween runs; the end of the shortest delay while all of them wait.
    double SecondsUntilDue() const override;
    void OnObjectDestroyed(ObjectId id) override;

private:
    friend class TweenRef;
    struct Tween {
        uint64_t id;
        TweenSpec settings;
        float elapsed = 0;
        bool started = false;
        int64_t createdFrame = 0;  // a tween made after the loop woke has not waited through its sleep
        bool done = false;
    };
    Tween* Find(uint64_t id);
    void Finish(Tween& t, bool runCompletion);
    // The target is there and the owner, if bound, is live.
    bool Alive(const Tween& t) const;

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
