/*
 * Hands out throw markers in turn and moves them between the owner and the model being played.
 * TakeInto records each marker's local position in rest_, and Restore later puts it back from
 * there. The marker list and `next_` are references to the caller's own, so changes made there
 * show here.
 */
#include "game/gameplay/throwing_points.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/model/model_controller.h"

namespace game {

engine::GameObject* ThrowingPoints::Marker(size_t index) const {
    return index < markers_.size() ? owner_.world().Resolve(markers_[index]) : nullptr;
}

void ThrowingPoints::Rewind() { next_ = int(markers_.size()) - 1; }

engine::ObjectId ThrowingPoints::Next() {
    // With four markers, Rewind sets 3 and the calls then give 3, 2, 1, 3.
    const int index = next_;
    --next_;
    // Marker 0 is never used while there are others; with a single marker it is the only one.
    if (next_ <= 0) next_ = std::max(0, int(markers_.size()) - 1);
    engine::GameObject* m = index >= 0 ? Marker(size_t(index)) : nullptr;
    return m ? m->id() : engine::ObjectId{};
}

void ThrowingPoints::PlaceFromModel(const ModelController& model) {
    if (model.positionMarkers.empty()) return;
    for (size_t i = 0; i < markers_.size(); ++i) {
        engine::GameObject* m = Marker(i);
        // Only markers directly under the owner are placed, so this comes before TakeInto.
        if (!m || m->transform().parent() != &owner_.transform()) continue;
        // Points repeat when there are fewer than markers: with two points, marker 2 gets point 0.
        const glm::vec3& p = model.positionMarkers[i % model.positionMarkers.size()];
        m->transform().SetPosition(model.transform().TransformPoint(p));
    }
}

void ThrowingPoints::TakeInto(engine::ObjectId model) {
    // Markers left in an earlier model go back first; otherwise rest_ would record positions
    // relative to that model.
    Restore();
    rest_.assign(markers_.size(), glm::vec3(0.0f));
    for (size_t i = 0; i < markers_.size(); ++i) {
        if (engine::GameObject* m = Marker(i)) rest_[i] = m->transform().localPosition();
    }
    MoveInto(model);
}

void ThrowingPoints::MoveInto(engine::ObjectId model) {
    engine::GameObject* go = owner_.world().Resolve(model);
    if (!go) return;
    for (size_t i = 0; i < markers_.size(); ++i) {
        engine::GameObject* m = Marker(i);
        if (!m) continue;
        m->transform().SetLocalScale(go->transform().localScale());
        m->transform().SetParent(&go->transform(), true);
    }
}

void ThrowingPoints::Restore() {
    // rest_ is empty until the first TakeInto, so before that nothing is moved.
    for (size_t i = 0; i < markers_.size() && i < rest_.size(); ++i) {
        engine::GameObject* m = Marker(i);
        if (!m || m->transform().parent() == &owner_.transform()) continue;
        m->transform().SetParent(&owner_.transform(), false);
        m->transform().SetLocalPosition(rest_[i]);
        m->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        m->transform().SetLocalScale(glm::vec3(1.0f));
    }
}

}  // namespace game
