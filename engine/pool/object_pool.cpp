/*
 * Hands out objects by template name, reusing parked ones before calling the factory. One map
 * remembers which template made each object, another lists the parked ids per template; despawning
 * uses the first to find the right list in the second. Ids are stored instead of pointers, so each
 * is resolved again before use.
 */
#include "engine/pool/object_pool.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

void ObjectPool::RegisterTemplate(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

Transform& ObjectPool::Parking() {
    // Resolved on each call, so the inactive parent is created on first use and made again if it
    // has since been destroyed.
    GameObject* go = world().Resolve(parking_);
    if (!go) {
        go = &world().CreateObject("[Pool]");
        go->SetActive(false);
        parking_ = go->id();
    }
    return go->transform();
}

GameObject* ObjectPool::Spawn(const std::string& name, Transform* parent) {
    auto& list = parked_[name];
    while (!list.empty()) {
        ObjectId id = list.back();
        list.pop_back();
        // The id is popped before this check, so one whose object is gone or about to go is
        // dropped for good and the loop tries the next.
        if (GameObject* go = world().Resolve(id); go && !go->isPendingDestroy()) {
            go->SetActive(false);
            go->transform().SetParent(parent, false);
            go->SetActive(true);
            return go;
        }
    }
    GameObject* go = Make(name);
    if (!go) return nullptr;
    if (parent) go->transform().SetParent(parent, false);
    go->SetActive(true);
    return go;
}

GameObject* ObjectPool::Make(const std::string& name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log().error("pool: no template named '{}'", name);
        return nullptr;
    }
    GameObject& go = it->second(world());
    // This record is what makes a later despawn park the object instead of destroying it.
    origin_[go.id()] = name;
    return &go;
}

void ObjectPool::Despawn(GameObject& object) {
    auto it = origin_.find(object.id());
    if (it == origin_.end()) {
        world().Destroy(object);
        return;
    }
    auto& list = parked_[it->second];
    // A second entry would let two spawns hand out the same object.
    if (std::find(list.begin(), list.end(), object.id()) != list.end()) return;  // already parked
    object.SetActive(false);
    object.transform().SetParent(&Parking(), false);
    list.push_back(object.id());
}

void ObjectPool::Prewarm(const std::string& name, int count) {
    // Made fresh and parked at once; spawning would take back the ones already parked.
    while (int(ParkedCount(name)) < count) {
        GameObject* go = Make(name);
        // An unknown template never raises the parked count, so without this the loop would not
        // end.
        if (!go) break;
        Despawn(*go);
    }
}

size_t ObjectPool::ParkedCount(const std::string& name) const {
    auto it = parked_.find(name);
    return it == parked_.end() ? 0 : it->second.size();
}

void ObjectPool::OnObjectDestroyed(ObjectId id) {
    auto it = origin_.find(id);
    if (it == origin_.end()) return;
    // The origin entry names the list to clean, so it has to be erased after this.
    std::erase(parked_[it->second], id);
    origin_.erase(it);
}

}  // namespace engine
