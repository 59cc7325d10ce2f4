/*
 * Keeps components in step with whether their object is active, which depends on its own flag and
 * those of its ancestors. SetActive and OnParentChanged lead to PropagateActivation, which runs
 * the callbacks here and then walks down the children; Attach does the same for one new component.
 * The awoken_ and onEnableCalled_ flags, shared with Component::SetEnabled, record which callbacks
 * have run.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsLive(const Component& c) { return !c.destroyed_; }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActivation();
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != activeInHierarchy()) PropagateActivation();
}

void GameObject::NotifyHierarchyChanged() {}

void GameObject::PropagateActivation() {
    bool active = activeInHierarchy() && !pendingDestroy_;
    // Components may add components or change activation from their callbacks: index loop.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        // Checked again for each component, as an earlier callback may have deactivated the
        // object; the rest then take the disable branch.
        if (active && activeInHierarchy()) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.onEnableCalled_ && !c.destroyed_ && activeInHierarchy()) {
                c.onEnableCalled_ = true;
                c.OnEnable();
                world_.QueueStart(c);
            }
        } else if (c.onEnableCalled_) {
            c.onEnableCalled_ = false;
            c.OnDisable();
            world_.routines().StopAll(c.id_);
        }
    }
    // A copy, since callbacks may reparent children while the list is walked.
    auto children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // A child switched off itself was inactive before and stays so, with its whole subtree.
        if (go.activeSelf_) go.PropagateActivation();
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.id_ = world_.RegisterComponent(ref);
    // Stored before Awake, so GetComponent already finds it from there; `ref` stays valid because
    // only the pointer moves.
    components_.push_back(std::move(c));
    world_.NoteStructureChanged();
    if (activeInHierarchy() && !pendingDestroy_) {
        ref.awoken_ = true;
        ref.Awake();
        // Awake may have disabled or destroyed the component, or deactivated the object.
        if (ref.enabled_ && !ref.destroyed_ && activeInHierarchy()) {
            ref.onEnableCalled_ = true;
            ref.OnEnable();
            world_.QueueStart(ref);
        }
    }
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

}  // namespace engine
