#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/core/subsystem.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/time/clock.h"
#include "engine/time/random.h"
#include "engine/time/wall_clock.h"
#include "engine/timer/delayed_calls.h"

namespace engine {

// A scene load in steps, for loading screens that show progress.
struct SceneLoadOperation {
    int sceneIndex = 0;
    float progress = 0;  // 0..0.9 while loading, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Owns every object of the running app, the clock, and the per-world subsystems, and
// runs the frame. There is one World per app; it registers itself as Current() so that
// type lookups (Singleton<T>::I, handles) can find it.
class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Clock& clock() { return clock_; }
    WallClock& wallClock() { return wallClock_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // --- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its descendants; they go away at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    GameObject* Resolve(ObjectId id) const;
    Component* Resolve(ComponentId id) const;
    // The component is there and neither destroyed nor marked for it (nor is its object).
    bool IsLive(ComponentId id) const;
    template <typename T>
    T* Resolve(ComponentId id) const {
        return dynamic_cast<T*>(Resolve(id));
    }
    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    // Finds by slash-separated path from a root ("Canvas/Hud/Back").
    GameObject* FindByPath(std::string_view path) const;
    size_t ObjectCount() const;

    // Both look through a list per type that is kept until objects or components come or go
    // (per-frame callers such as camera lookups then walk a few entries, not every object).
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypedEntry& e : OfType<T>())
            if (includeInactive || e.owner->activeInHierarchy()) return static_cast<T*>(e.typed);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedEntry& e : OfType<T>())
            if (includeInactive || e.owner->activeInHierarchy()) out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    // Grows whenever objects or components are created, marked for destroy or destroyed.
    uint64_t structureVersion() const { return structureVersion_; }

    // --- scenes
    void RegisterScene(int buildIndex, SceneBuilder builder);
    // Immediate outside a frame; at the end of the frame when called from inside one.
    void LoadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    int activeScene() const { return activeScene_; }
    void DontDestroyOnLoad(GameObject& object);
    Signal<int> sceneLoaded;

    // --- frame
    // Runs one frame that lasted `realSeconds`.
    void Tick(double realSeconds);
    bool inFrame() const { return inFrame_; }
    // Real seconds until the world next has work to do on its own, without input: the soonest
    // delayed call, routine wake-up or subsystem deadline (tweens); 0 when something runs
    // every frame; kNothingDue when nothing is scheduled. Components that poll in Update are
    // not seen here: a loop that sleeps still wakes now and then for them.
    double SecondsUntilDue() const;

    // --- app events, sent to every active and enabled component
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // --- subsystems, created on first use
    template <typename T>
    T& Get() {
        auto key = std::type_index(typeid(T));
        auto it = subsystemIndex_.find(key);
        if (it != subsystemIndex_.end()) return static_cast<T&>(*subsystems_[it->second]);
        subsystems_.push_back(std::make_unique<T>(*this));
        subsystemIndex_[key] = subsystems_.size() - 1;
        return static_cast<T&>(*subsystems_.back());
    }
    // Replaces (or installs) a subsystem, e.g. a test double or a desktop backend.
    template <typename T, typename Impl = T>
    Impl& Install(std::unique_ptr<Impl> impl) {
        auto key = std::type_index(typeid(T));
        auto it = subsystemIndex_.find(key);
        Impl& ref = *impl;
        if (it != subsystemIndex_.end()) {
            subsystems_[it->second] = std::move(impl);
        } else {
            subsystems_.push_back(std::move(impl));
            subsystemIndex_[key] = subsystems_.size() - 1;
        }
        return ref;
    }
    template <typename T>
    bool Has() const {
        return subsystemIndex_.count(std::type_index(typeid(T))) > 0;
    }

private:
    friend class GameObject;
    friend class Component;

    struct ObjectSlot {
        uint32_t generation = 1;
        std::unique_ptr<GameObject> object;
    };
    struct ComponentSlot {
        uint32_t generation = 1;
        Component* component = nullptr;
    };

    std::vector<GameObject*> LiveObjects() const;
    // A live component of a type the list was made for; `typed` is it as that type.
    struct TypedEntry {
        GameObject* owner;
        void* typed;
    };
    struct TypedList {
        uint64_t version = 0;
        std::vector<TypedEntry> entries;
    };
    // Every live component of type T (active or not), in object creation order.
    template <typename T>
    const std::vector<TypedEntry>& OfType() const {
        TypedList& list = typedLists_[std::type_index(typeid(T))];
        if (list.version != structureVersion_) {
            list.entries.clear();
            for (GameObject* go : LiveObjects())
                for (T* t : go->GetComponents<T>()) list.entries.push_back({go, t});
            list.version = structureVersion_;
        }
        return list.entries;
    }
    void NoteStructureChanged() { ++structureVersion_; }
    ComponentId RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ApplySceneLoad(int buildIndex);
    void AdvanceAsyncLoads();
    template <typename Fn>
    void ForEachEnabled(Fn&& fn);

    Clock clock_;
    WallClock wallClock_;
    Random random_;
    RoutineScheduler routines_{clock_};
    DelayedCalls delayedCalls_{clock_};

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<uint32_t> creationOrder_;  // object slots, oldest first
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<ComponentId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ComponentId> pendingComponentDestroy_;

    uint64_t structureVersion_ = 1;
    mutable std::unordered_map<std::type_index, TypedList> typedLists_;

    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int buildingScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, size_t> subsystemIndex_;

    World* previous_ = nullptr;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

// A reference to a component that outlives a frame: resolves to null once the component
// (or its object) is destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* c) : id_(c ? c->id() : ComponentId{}) {}  // NOLINT: implicit by design
    T* Get() const {
        World* w = World::Current();
        return w && id_ ? w->template Resolve<T>(id_) : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ComponentId id() const { return id_; }

private:
    ComponentId id_;
};

}  // namespace engine
