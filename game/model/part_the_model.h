#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/data/data_part_choose.h"
#include "game/data/data_records.h"
#include "game/data/marble_looks.h"
#include "game/data/type_part.h"
#include "game/model/marbles.h"

namespace engine {
class SphereBatch;
class SphereGroupCollider;
struct RaycastHit;
}  // namespace engine

namespace game {

struct PartSpheres;

class ModelController;
class ModelSessionHooks;
struct TemplatePart;

// One part of a model: its ordered marbles, the colours it needs and which marbles of each are
// still uncoloured, its restore from the saved record, colouring as falling marbles land, and
// the hand-over to the next part when it is finished. Lives on the part's object, next to the
// part's SphereBatch (looks) and SphereGroupCollider (ray casts).
class PartTheModel : public engine::Component {
public:
    // Height at which a part waits, hidden, until it becomes current.
    static constexpr float kLiftHeight = 0.5f;
    // Duration of the drop of a part into its rest position.
    static constexpr float kDropSeconds = 0.6f;

    std::vector<Marbles> MarblesList;
    int quantityMarblesUncolor = 0;
    int Index = 0;
    // The part's own progress, restored from the record and reported back change by change.
    DataPartTheModel _data;
    TypePart typePart = TypePart::Part_1;
    // Shared with the session's DataPartChoose and the buckets; rebuilt at each set-up.
    std::shared_ptr<ColourIdTable> marbleValues = std::make_shared<ColourIdTable>();
    std::vector<int> listKey;
    glm::vec3 resetVector3{0.0f};
    std::function<void()> _actionUpdateProgress;

    // Fills the part from its template: marbles, looks, collider spheres (radius `radius`),
    // rest position. Needs a SphereBatch and a SphereGroupCollider on the same object.
    // `prepared`, when given, holds the part's spheres and tree made ahead for this radius.
    void Build(const TemplatePart& part, const MarbleLooks& looks, float radius,
               ModelController* modelController, const PartSpheres* prepared = nullptr);

    // Restores the part for a play session from its record.
    void SetUp(std::function<void()> actionUpdateProgress, const DataPartTheModel& data, int index,
               bool isUI, ModelController* modelController, bool isDataShowPartNext);
    // Shown and active; reported to the session.
    void SetPartChoose();
    // Claims marble `id` for colouring without changing its look; the claim is the part's
    // progress and is reported to the session once.
    void UnOnClickMarble(int id);
    // A falling marble landed on marble `id`.
    void ChangeColorMarble(int id);
    // Every uncoloured marble dimmed, then the uncoloured ones listed highlighted.
    void ChangeColorFollowBucket(const std::vector<int>& listIndex);
    // Paints every marble the record lists with its own colour.
    void ChangeColorAllList(bool isUI);
    // Every marble back to the base look, not coloured.
    void ResetPart();

    // Preparation aids: triggers for every marble; Clear also removes this component.
    void SetIsTriggerMark();
    void Clear();

    // The marble with this id, or null.
    Marbles* MarbleAt(int id);
    // The marble a ray-cast hit on this part's collider names, or null.
    Marbles* MarbleFromHit(const engine::RaycastHit& hit);
    // Mean of the marbles' world positions (the part's centroid).
    glm::vec3 CentroidWorld() const;
    int MarbleCount() const { return int(MarblesList.size()); }

    engine::SphereBatch* batch() const { return batch_; }
    engine::SphereGroupCollider* collider() const { return collider_; }
    const MarbleLooks& looks() const { return looks_; }
    ModelController* modelController() const;

private:
    friend class Marbles;

    ModelSessionHooks* session() const;
    PartTheModel* NextPart() const;
    // Drops the next part into place; when it lands, this part becomes the upper anchor of the
    // centroid point and filling goes on if a finger is still down or auto-fill is on.
    void DropNextPart(PartTheModel& next);

    MarbleLooks looks_;
    // Components of this same object, so they live exactly as long as this one.
    engine::SphereBatch* batch_ = nullptr;
    engine::SphereGroupCollider* collider_ = nullptr;
    engine::Handle<ModelController> controller_;
    glm::vec3 localCentroid_{0.0f};
};

// The part and marble a ray-cast hit names, when it hit a marble.
struct MarbleHit {
    PartTheModel* part = nullptr;
    Marbles* marble = nullptr;
};
MarbleHit FindMarble(engine::World& world, const engine::RaycastHit& hit);

}  // namespace game
