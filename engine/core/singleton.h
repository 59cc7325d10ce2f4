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
        m_Instance = Handle<T>();
        if (found) Register(found);
        return found;
    }

protected:
    void Awake() override {
        T* current = m_Instance.Get();
        if (!current || current->isDestroyed()) {
            Register(static_cast<T*>(this));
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
    // The same steps whether creation or a lookup registers the instance, so a persistent
    // one found by a lookup during its own creation work still survives scene loads.
    static void Register(T* instance) {
        m_Instance = instance;
        Singleton<T>* base = instance;
        if (base->_isPersistent) base->world().DontDestroyOnLoad(base->gameObject());
        base->OnRegisterInstance();
    }

    static inline Handle<T> m_Instance;
};

}  // namespace engine
