#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

// A component that exists once per scene and is reached by type through I().
// The first one created registers itself; a second one destroys its whole object.
// Subclasses with creation work of their own do it first and call Singleton::Awake last.
template <typename T>
class Singleton : public Component {
public:
    // When set (before the object is first active), the instance survives scene loads.
    bool _isPersistent = false;

    // The registered instance; if none is registered, or it was destroyed, the first active
    // component of type T in the loaded scenes is registered (possibly none).
    static T* I() {
        T* current = m_Instance.Get();
        if (current && !current->isDestroyed()) return current;
        World* world = World::Current();
        T* found = world ? world->template FindObjectOfType<T>() : nullptr;
        m_Instance = found;
        return found;
    }

protected:
    void Awake() override {
        T* current = m_Instance.Get();
        if (!current || current->isDestroyed()) {
            m_Instance = static_cast<T*>(this);
            if (_isPersistent) world().DontDestroyOnLoad(gameObject());
            OnRegisterInstance();
        } else if (current != static_cast<T*>(this)) {
            world().Destroy(gameObject());
        }
    }

    void OnDestroy() override {
        if (m_Instance.Get() == static_cast<T*>(this)) {
            m_Instance = Handle<T>();
            OnDestroyInstance();
        }
    }

    virtual void OnRegisterInstance() {}
    virtual void OnDestroyInstance() {}

private:
    static inline Handle<T> m_Instance;
};

}  // namespace engine
