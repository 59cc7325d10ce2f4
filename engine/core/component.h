#pragma once
#include <functional>

#include "engine/core/object_id.h"
#include "engine/routine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Clock;
struct TimerHandle;

// Behaviour attached to a GameObject. The world calls, in this order: Awake (when the
// object is first active), OnEnable, Start (before the first Update), Update and
// LateUpdate each frame, OnDisable, OnDestroy; and the app events. Routines and delayed
// calls started here are owned by the component: routines stop when it is disabled or
// destroyed, delayed calls when it is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Clock& clock() const;
    ComponentId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    template <typename T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls fn after `seconds` of game time unless cancelled or this component is destroyed.
    TimerHandle Invoke(std::function<void()> fn, double seconds);
    void CancelInvoke(TimerHandle handle);
    void CancelAllInvokes();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    ComponentId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool destroyed_ = false;
    bool destroyPending_ = false;  // marked by World::Destroy(Component&), gone at frame end
};

}  // namespace engine

#include "engine/core/game_object.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
