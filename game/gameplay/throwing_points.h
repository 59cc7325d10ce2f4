#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace game {

class ModelController;

// The position markers falling marbles are thrown from. They are the session's scene objects
// (`ListPostion`, children of the session) and are taken into the model while it is played, so
// that they turn with it; they are put back as they were before the model is given back. They
// are used from the last down to index 1, then from the last again (`idPostionColorMaskInit`).
class ThrowingPoints {
public:
    ThrowingPoints(engine::Component& owner, const std::vector<engine::ObjectId>& markers, int& next)
        : owner_(owner), markers_(markers), next_(next) {}

    // The next throw starts again at the last marker.
    void Rewind();
    // The marker of the next throw (unset without markers); moves on to the one after.
    engine::ObjectId Next();
    // The model's own throwing points, when its template has them, stand in for the scene's.
    void PlaceFromModel(const ModelController& model);
    // Remembers where the markers are under the owner and takes them into `model`.
    void TakeInto(engine::ObjectId model);
    // Takes the markers into `model`, keeping where they are in the world.
    void MoveInto(engine::ObjectId model);
    // Puts the markers back under the owner where they were before they went into a model.
    void Restore();

private:
    engine::GameObject* Marker(size_t index) const;

    engine::Component& owner_;
    const std::vector<engine::ObjectId>& markers_;
    int& next_;
    std::vector<glm::vec3> rest_;  // the markers' local positions under the owner
};

}  // namespace game
