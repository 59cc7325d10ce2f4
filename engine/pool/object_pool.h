#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/subsystem.h"

namespace engine {

class GameObject;
class Transform;

// Reuses objects made from named templates. A spawned object is active under the given
// parent; a despawned one is inactive and parked. The owner re-initialises a reused object.
class ObjectPool : public Subsystem {
public:
    using Factory = std::function<GameObject&(World&)>;

    explicit ObjectPool(World& world) : Subsystem(world) {}

    void RegisterTemplate(const std::string& name, Factory factory);
    bool HasTemplate(const std::string& name) const { return factories_.count(name) > 0; }

    // Returns nullptr (with a log line) for an unknown template.
    GameObject* Spawn(const std::string& name, Transform* parent = nullptr);
    // Objects that did not come from the pool are destroyed instead.
    void Despawn(GameObject& object);
    // Makes objects until `count` of them are parked.
    void Prewarm(const std::string& name, int count);
    size_t ParkedCount(const std::string& name) const;
    bool IsFromPool(ObjectId id) const { return origin_.count(id) > 0; }

    void OnObjectDestroyed(ObjectId id) override;

private:
    Transform& Parking();
    GameObject* Make(const std::string& name);

    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<ObjectId>> parked_;
    std::map<ObjectId, std::string> origin_;
    ObjectId parking_;
};

}  // namespace engine
