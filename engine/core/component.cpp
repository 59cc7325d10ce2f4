/*
 * Forwards a component's requests to its owner and world, and runs the enable and disable
 * callbacks when its own flag changes. Routines and delayed calls are registered under id_, so the
 * bulk stop and cancel calls can name them by component. GameObject::Attach sets owner_ and id_
 * after construction, so a constructor cannot use these methods.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
Clock& Component::clock() const { return owner_->world().clock(); }

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // Under an inactive object only the flag changes; PropagateActivation reads it once the object
    // becomes active.
    if (!owner_->activeInHierarchy() || owner_->isPendingDestroy()) return;
    if (enabled && !onEnableCalled_) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        onEnableCalled_ = true;
        OnEnable();
        world().QueueStart(*this);
    } else if (!enabled && onEnableCalled_) {
        // Cleared first, so an OnDisable that deactivates its own object is not called again
        // through PropagateActivation.
        onEnableCalled_ = false;
        OnDisable();
        StopAllRoutines();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // As in scene engines, an inactive component cannot start routines.
    if (!isActiveAndEnabled()) return {};
    return world().routines().Start(id_, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAll(id_); }

TimerHandle Component::Invoke(std::function<void()> fn, double seconds) {
    return world().delayedCalls().After(seconds, std::move(fn), id_);
}
void Component::CancelInvoke(TimerHandle handle) { world().delayedCalls().Cancel(handle); }
void Component::CancelAllInvokes() { world().delayedCalls().CancelAll(id_); }

}  // namespace engine
