/*
 * Runs the app's object table, scene loads and frame loop. Objects and components sit in slot
 * tables with free lists; an id pairs a slot with its generation, so the queues hold ids and
 * resolve them when needed instead of keeping pointers. Destroy marks an object at once and queues
 * it, and FlushDestroyed frees it late in Tick through DestroyNow. A scene load destroys the
 * non-persistent roots, runs the registered builder and then emits sceneLoaded.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/frame_stats.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) {
    g_current = this;
    // Nothing owned by a component runs once it is marked for destroy, as with Update.
    auto isLive = [this](ComponentId id) { return IsLive(id); };
    routines_.SetOwnerCheck(isLive);
    delayedCalls_.SetOwnerCheck(isLive);
}

bool World::IsLive(ComponentId id) const {
    Component* c = Resolve(id);
    return c && !c->destroyed_ && !c->destroyPending_ && !c->owner_->isPendingDestroy();
}

World::~World() {
    tearingDown_ = true;
    inFrame_ = false;
    // Objects go first, while the subsystems are still there to hear OnObjectDestroyed and the
    // current world has not yet been handed back.
    for (GameObject* root : Roots()) DestroyNow(*root);
    subsystems_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.emplace_back();
    }
    ObjectSlot& slot = objects_[index];
    // A reused slot already carries a raised generation. If {3,1} was destroyed, the slot stands
    // at 2 and the next object there gets {3,2}, while {3,1} stops resolving.
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
    GameObject& go = *slot.object;
    // Before the first scene load both indices are -1, the same mark DontDestroyOnLoad sets, so
    // root objects made then survive scene loads as well.
    go.sceneIndex_ = buildingScene_ >= 0 ? buildingScene_ : activeScene_;
    creationOrder_.push_back(index);
    NoteStructureChanged();
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

GameObject* World::Resolve(ObjectId id) const {
    if (!id || id.index >= objects_.size()) return nullptr;
    const ObjectSlot& slot = objects_[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Component* World::Resolve(ComponentId id) const {
    if (!id || id.index >= components_.size()) return nullptr;
    const ComponentSlot& slot = components_[id.index];
    return slot.generation == id.generation ? slot.component : nullptr;
}

std::vector<GameObject*> World::LiveObjects() const {
    std::vector<GameObject*> out;
    out.reserve(creationOrder_.size());
    for (uint32_t i : creationOrder_) {
        GameObject* go = objects_[i].object.get();
        if (go && !go->isPendingDestroy()) out.push_back(go);
    }
    return out;
}

// Includes roots marked for destroy, since teardown and scene loads must free those too;
// FindByPath filters them out itself. The result is a copy, so destroying a root does not disturb
// the caller's loop.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (uint32_t i : creationOrder_) {
        GameObject* go = objects_[i].object.get();
        if (go && !go->transform().parent()) out.push_back(go);
    }
    return out;
}

GameObject* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : Roots()) {
        if (root->isPendingDestroy() || root->name() != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

size_t World::ObjectCount() const { return LiveObjects().size(); }

ComponentId World::RegisterComponent(Component& c) {
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = uint32_t(components_.size());
        components_.emplace_back();
    }
    components_[index].component = &c;
    NoteStructureChanged();
    return ComponentId{index, components_[index].generation};
}

void World::UnregisterComponent(Component& c) {
    ComponentId id = c.id_;
    if (!id || id.index >= components_.size()) return;
    ComponentSlot& slot = components_[id.index];
    if (slot.generation != id.generation) return;
    slot.component = nullptr;
    NoteStructureChanged();
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeComponents_.push_back(id.index);
}

void World::QueueStart(Component& c) {
    if (!c.started_) pendingStart_.push_back(c.id_);
}

void World::RunStarts() {
    // Starts queued by a Start run in the same pass, before any Update.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        // The batch is moved out so a Start can queue more without changing the list being walked.
        // Those run in the next round; whatever is left after 64 rounds waits for the next frame.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (ComponentId id : batch) {
            Component* c = Resolve(id);
            if (!c || c->started_ || c->destroyed_) continue;
            if (!c->isActiveAndEnabled() || c->owner_->isPendingDestroy()) continue;  // re-queued on enable
            c->started_ = true;
            c->Start();
        }
    }
}

void World::Destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& go) {
        go.pendingDestroy_ = true;
        for (Transform* child : go.transform().children()) mark(child->gameObject());
    };
    mark(object);
    NoteStructureChanged();
    // Queues the top object; DestroyNow collects its descendants again. A child destroyed after
    // its parent returns early above, as it is already marked and goes with the parent.
    pendingDestroy_.push_back(object.id());
}

void World::Destroy(Component& component) {
    if (component.destroyed_ || component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingComponentDestroy_.push_back(component.id_);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    c.destroyed_ = true;
    NoteStructureChanged();
    routines_.StopAll(c.id_);
    delayedCalls_.CancelAll(c.id_);
    // OnDestroy runs before the id is retired: Singleton::OnDestroy resolves its handle and
    // compares it with itself, which would fail after UnregisterComponent. A component that never
    // awoke gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    UnregisterComponent(c);
}

// Works in passes over the subtree: disable parents first, destroy components children first, tell
// the subsystems, then free. The subtree's objects thus still exist while the component callbacks
// run, unless a callback destroys one itself, which is why ids are resolved anew in each pass.
void World::DestroyNow(GameObject& object) {
    ObjectId rootId = object.id();
    // Everything in the subtree, parents first.
    std::vector<ObjectId> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& go) {
        go.pendingDestroy_ = true;
        subtree.push_back(go.id());
        for (Transform* child : go.transform().children()) collect(child->gameObject());
    };
    collect(object);
    NoteStructureChanged();

    for (ObjectId id : subtree) {
        if (GameObject* go = Resolve(id)) {
            // An index with the size re-read copes with a callback adding a component, where
            // growth of the vector would invalidate iterators.
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component& c = *go->components_[i];
                if (c.onEnableCalled_ && !c.destroyed_) {
                    c.onEnableCalled_ = false;
                    c.OnDisable();
                    routines_.StopAll(c.id_);
                }
            }
        }
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (GameObject* go = Resolve(*it)) {
            for (size_t i = 0; i < go->components_.size(); ++i) DestroyComponentNow(*go->components_[i]);
        }
    }
    for (auto& sub : subsystems_) {
        for (ObjectId id : subtree) sub->OnObjectDestroyed(id);
    }
    if (GameObject* root = Resolve(rootId)) root->transform().DetachFromParent();
    // Free children before parents so no transform points at a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        ObjectSlot& slot = objects_[it->index];
        // A mismatch means a callback already freed this object, and the slot may hold another
        // one.
        if (slot.generation != it->generation) continue;
        slot.object->transform().DetachFromParent();
        slot.object.reset();
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        freeObjects_.push_back(it->index);
        std::erase(creationOrder_, it->index);
    }
    NoteStructureChanged();
}

// OnDisable and OnDestroy may queue more, so the lists are taken and flushed in rounds until both
// are empty or 64 rounds have passed; the remainder waits for the next flush.
void World::FlushDestroyed() {
    for (int guard = 0; guard < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty());
         ++guard) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (ComponentId id : comps) {
            if (Component* c = Resolve(id)) {
                GameObject& owner = *c->owner_;
                DestroyComponentNow(*c);
                std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
                NoteStructureChanged();
            }
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (ObjectId id : objs) {
            if (GameObject* go = Resolve(id)) DestroyNow(*go);
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

void World::LoadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        Log().error("scene {} is not in the build", buildIndex);
        return;
    }
    // Inside a frame the caller may be a component of the scene about to be destroyed, so the load
    // waits for the end of Tick. A second request in the same frame replaces the first.
    if (inFrame_) {
        pendingScene_ = buildIndex;
    } else {
        ApplySceneLoad(buildIndex);
    }
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneIndex = buildIndex;
    if (!scenes_.count(buildIndex)) {
        Log().error("scene {} is not in the build", buildIndex);
        // Finished from the start, so code waiting on isDone does not wait forever; progress stays
        // 0.
        op->isDone = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void World::AdvanceAsyncLoads() {
    // Building a scene is quick; the steps give loading screens a progress value to show.
    for (auto& op : asyncLoads_) {
        if (op->isDone) continue;
        op->progress = std::min(0.9f, op->progress + 0.3f);
        // Progress goes 0.3, 0.6, 0.9, so activation comes on the third tick at the earliest. It
        // holds at 0.9 while allowSceneActivation is false or a LoadScene request is pending.
        if (op->progress >= 0.9f && op->allowSceneActivation && pendingScene_ < 0) {
            ApplySceneLoad(op->sceneIndex);
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    std::erase_if(asyncLoads_, [](const auto& op) { return op->isDone; });
}

void World::ApplySceneLoad(int buildIndex) {
    FrameStats::Span span(*this, "scene load");
    for (GameObject* root : Roots()) {
        // The root's index decides for its whole tree, which is why DontDestroyOnLoad climbs to
        // the root before marking it.
        if (root->sceneIndex_ != -1) DestroyNow(*root);
    }
    activeScene_ = buildIndex;
    buildingScene_ = buildIndex;
    scenes_[buildIndex](*this);
    buildingScene_ = -1;
    sceneLoaded.Emit(buildIndex);
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    t->gameObject().sceneIndex_ = -1;
}

// ---------------------------------------------------------------- frame

template <typename Fn>
void World::ForEachEnabled(Fn&& fn) {
    // Callbacks can create and destroy components, so ids are collected first. New components wait
    // for the next pass, and a reused slot fails the generation check. The order is by slot, not
    // by age.
    std::vector<ComponentId> snapshot;
    snapshot.reserve(components_.size());
    for (uint32_t i = 0; i < components_.size(); ++i) {
        if (components_[i].component) snapshot.push_back({i, components_[i].generation});
    }
    for (ComponentId id : snapshot) {
        Component* c = Resolve(id);
        // Checking started_ keeps Update from running before Start, and also withholds the
        // application events from components not yet started.
        if (!c || !c->started_ || c->destroyed_ || c->destroyPending_ || c->owner_->isPendingDestroy()) continue;
        if (!c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

void World::Tick(double realSeconds) {
    inFrame_ = true;
    clock_.Advance(realSeconds);
    // Indexed because a PreUpdate may create a subsystem through Get(), which appends to the
    // vector; the new one then runs in this same pass.
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->PreUpdate();
    RunStarts();
    ForEachEnabled([](Component& c) { c.Update(); });
    routines_.Tick(RoutineScheduler::Phase::AfterUpdate);
    delayedCalls_.Tick();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->PostUpdate();
    ForEachEnabled([](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->PostLateUpdate();
    routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
    FlushDestroyed();
    AdvanceAsyncLoads();
    if (pendingScene_ >= 0) {
        int scene = pendingScene_;
        // Cleared first, so a LoadScene made by the builder stays queued for the next frame
        // instead of being lost.
        pendingScene_ = -1;
        ApplySceneLoad(scene);
        FlushDestroyed();
    }
    inFrame_ = false;
}

double World::SecondsUntilDue() const {
    if (!pendingStart_.empty() || pendingScene_ >= 0) return 0;
    // A load parked at 0.9 without permission to activate has nothing to do, so it does not keep
    // an idle loop awake.
    for (const auto& op : asyncLoads_)
        if (!op->isDone && (op->progress < 0.9f || op->allowSceneActivation)) return 0;
    double soonest = std::min(routines_.SecondsUntilDue(), delayedCalls_.SecondsUntilDue());
    for (const auto& s : subsystems_) soonest = std::min(soonest, s->SecondsUntilDue());
    return soonest;
}

void World::SendApplicationFocus(bool hasFocus) {
    ForEachEnabled([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SendApplicationPause(bool paused) {
    ForEachEnabled([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
