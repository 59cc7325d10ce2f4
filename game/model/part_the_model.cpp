/*
 * Carries one part from its template through play. Build fills the marbles, render instances and
 * collider spheres; SetUp then restores a record and can run again on a reused instance. During
 * play UnOnClickMarble claims a marble and ChangeColorMarble paints it on landing, until the
 * uncoloured count reaches zero and the next part drops in or the completion routine starts. A
 * marble's Id, slot, render instance and collider sphere share one index, so those lists must keep
 * the same order.
 */
#include "game/model/part_the_model.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sphere_batch.h"
#include "engine/tween/tweens.h"
#include "game/model/model_controller.h"
#include "game/model/model_session_hooks.h"
#include "game/model/model_spheres.h"
#include "game/model/model_template.h"

namespace game {

void PartTheModel::Build(const TemplatePart& part, const MarbleLooks& looks, float radius,
                         ModelController* modelController, const PartSpheres* prepared) {
    // Known before the first set-up: a part can be made current while an earlier part is set up.
    controller_ = modelController;
    batch_ = GetComponent<engine::SphereBatch>();
    collider_ = GetComponent<engine::SphereGroupCollider>();
    looks_ = looks;
    typePart = TypePartFromIndex(part.typePart);
    resetVector3 = part.resetVector3;
    gameObject().SetName(part.name);
    transform().SetLocalPosition(resetVector3);

    const size_t n = part.marbles.size();
    // MarbleAt hands out pointers into this vector, so building again invalidates any still held.
    MarblesList.assign(n, Marbles{});
    std::vector<engine::SphereInstance> instances(n);
    std::vector<glm::vec4> spheres(prepared ? 0 : n);
    glm::vec3 sum(0.0f);
    const uint16_t base = looks_.Base();
    for (size_t i = 0; i < n; ++i) {
        const auto& m = part.marbles[i];
        Marbles& marble = MarblesList[i];
        marble.part_ = this;
        marble.slot_ = int(i);
        marble.Id = int(i);
        marble.Number = m.Number;
        instances[i].position = m.localPosition;
        instances[i].radius = radius;
        instances[i].material = base;
        if (!prepared) spheres[i] = glm::vec4(m.localPosition, radius);
        sum += m.localPosition;
    }
    // The mean is kept in local space, so CentroidWorld stays right while the part moves; an empty
    // part uses the origin instead of dividing by zero.
    localCentroid_ = n ? sum / float(n) : glm::vec3(0.0f);
    if (batch_) batch_->SetInstances(std::move(instances));
    if (collider_ && prepared)
        collider_->SetSpheres(prepared->spheres, prepared->tree);
    else if (collider_)
        collider_->SetSpheres(std::move(spheres));
}

// Looked up afresh on each call, since the controller may be gone or have no session; both cases
// give null, and callers then skip their reports.
ModelSessionHooks* PartTheModel::session() const {
    ModelController* c = controller_.Get();
    return c ? c->session() : nullptr;
}

// Callers take null to mean that this is the last part.
PartTheModel* PartTheModel::NextPart() const {
    ModelController* c = controller_.Get();
    return c ? c->Part(Index + 1) : nullptr;
}

void PartTheModel::SetUp(std::function<void()> actionUpdateProgress, const DataPartTheModel& data, int index,
                         bool isUI, ModelController* modelController, bool isDataShowPartNext) {
    _actionUpdateProgress = std::move(actionUpdateProgress);
    _data = data;
    controller_ = modelController;
    Index = index;
    quantityMarblesUncolor = int(MarblesList.size());

    // The colour tables: a fresh table every set-up, so an earlier session's lists stay as
    // they were for whoever still holds them.
    marbleValues = std::make_shared<ColourIdTable>();
    listKey.clear();
    // Flags make a repeated id count once: a record listing 2, 2, 5 gives savedCount 2, so ten
    // marbles leave 8 uncoloured.
    std::vector<uint8_t> saved(MarblesList.size(), 0);
    int savedCount = 0;
    for (size_t pos = 0; pos < _data.listIdMarblesFillColor.size(); ++pos) {
        int id = _data.listIdMarblesFillColor[pos];
        if (id < 0 || size_t(id) >= MarblesList.size()) continue;  // reported when painting
        if (!saved[size_t(id)]) ++savedCount;
        saved[size_t(id)] = 1;
    }
    for (size_t i = 0; i < MarblesList.size(); ++i) {
        Marbles& m = MarblesList[i];
        m.SetUp(int(i));
        // A reused instance may still show an earlier session's colours.
        m.ResetMark();
        // Each colour number gets a list and a key even if all its marbles are already coloured;
        // its list is then empty. Ids go in ascending because the marbles are walked in order.
        auto* list = marbleValues->Find(m.Number);
        if (!list) {
            list = &marbleValues->Set(m.Number, {});
            listKey.push_back(m.Number);
        }
        if (!saved[i]) list->push_back(m.Id);
    }
    std::sort(listKey.begin(), listKey.end());

    ModelSessionHooks* s = session();
    if (_data.IsShow) {
        quantityMarblesUncolor -= savedCount;
        transform().SetLocalPosition(resetVector3);
        gameObject().SetActive(true);
        if (quantityMarblesUncolor >= 1) {
            if (s) s->SetPartChoose(Index);
        } else {
            PartTheModel* next = NextPart();
            // A part restored as complete passes play on, unless isDataShowPartNext is set or
            // there is no next part. Progress is reported in either case.
            if (!isDataShowPartNext && next) {
                if (s) s->SetPartChoose(Index + 1);
                DropNextPart(*next);
            }
            engine::Log().debug("{} _actionUpdateProgress", gameObject().name());
            if (_actionUpdateProgress) _actionUpdateProgress();
        }
        if (s) {
            if (Index == 0)
                s->SetPostionPart0(*this);
            else
                s->SetPostionPartN(*this);
        }
    } else if (Index == 0) {
        // Without a shown record only the first part starts itself. It begins at its rest x and z,
        // so it falls straight down, and it becomes the anchor only on landing; later parts wait
        // for the part before them.
        if (s) s->SetPartChoose(Index);
        transform().SetLocalPosition({resetVector3.x, kLiftHeight, resetVector3.z});
        engine::DoLocalMove(transform(), resetVector3, kDropSeconds).BindTo(*this).OnComplete([this] {
            if (ModelSessionHooks* hooks = session()) hooks->SetPostionPart0(*this);
        });
    }
    // Comes after the loop that resets every mark, which would otherwise wipe the restored
    // colours. It paints the marbles directly, so the count set above is not lowered a second
    // time.
    ChangeColorAllList(isUI);
}

void PartTheModel::DropNextPart(PartTheModel& next) {
    // The tween moves the next part but is bound to this one, because the callback uses this part
    // as the anchor. The session is looked up on landing, as it may have changed during the drop.
    engine::DoLocalMove(next.transform(), next.resetVector3, kDropSeconds).BindTo(*this).OnComplete([this] {
        ModelSessionHooks* hooks = session();
        if (!hooks) return;
        hooks->SetPostionPartN(*this);
        if (hooks->IsFingerOnScreen() || hooks->isTest()) hooks->SetAutoFill(true);
    });
}

void PartTheModel::SetPartChoose() {
    _data.IsShow = true;
    gameObject().SetActive(true);
    if (ModelSessionHooks* s = session()) s->PartShown(typePart);
}

Marbles* PartTheModel::MarbleAt(int id) {
    if (id < 0 || size_t(id) >= MarblesList.size()) return nullptr;
    return &MarblesList[size_t(id)];
}

void PartTheModel::UnOnClickMarble(int id) {
    Marbles* m = MarbleAt(id);
    // An unknown id or a filled marble stops here, before it can reach the record list. The
    // uncoloured count is left alone until the landing, so three claims with one landing add three
    // ids but lower the count by one.
    if (!m || m->isFillColor) return;
    m->UnOnClick();
    _data.listIdMarblesFillColor.push_back(id);
    if (ModelSessionHooks* s = session()) s->MarbleColoured(typePart, id);
}

void PartTheModel::ChangeColorMarble(int id) {
    // A landing after the part is complete must neither take the count below zero nor run the
    // hand-over again.
    if (quantityMarblesUncolor == 0) return;
    Marbles* m = MarbleAt(id);
    if (!m) {
        engine::Log().error("{}: no marble {} to colour", gameObject().name(), id);
        return;
    }
    m->ChangeColor(false);
    --quantityMarblesUncolor;
    if (quantityMarblesUncolor == 0) {
        if (_actionUpdateProgress) _actionUpdateProgress();
        _data.IsShow = true;
        ModelSessionHooks* s = session();
        if (PartTheModel* next = NextPart()) {
            // The next part is made current before this one is reported finished, and its drop
            // starts last.
            if (s) s->SetPartChoose(Index + 1);
            if (s) s->PartFinished(typePart);
            DropNextPart(*next);
        } else {
            // The buttons are locked before the completion routine starts.
            if (s) s->SetLockButton(true);
            if (_actionUpdateProgress) _actionUpdateProgress();  // the bar clamps, so it ends full
            if (s) s->PartFinished(typePart);
            if (s) StartRoutine(s->DoneGame());
        }
    }
}

void PartTheModel::ChangeColorFollowBucket(const std::vector<int>& listIndex) {
    // Dimming comes first because it would otherwise undo the highlights set below.
    for (Marbles& m : MarblesList) m.ChangeColorDefault();
    for (size_t pos = 0; pos < listIndex.size(); ++pos) {
        Marbles* m = MarbleAt(listIndex[pos]);
        if (!m) {
            engine::Log().error("{}: no marble {} at list position {}", gameObject().name(), listIndex[pos], pos);
            continue;
        }
        m->ChangeColorChoose();
    }
}

void PartTheModel::ChangeColorAllList(bool isUI) {
    const auto& ids = _data.listIdMarblesFillColor;
    for (size_t pos = 0; pos < ids.size(); ++pos) {
        Marbles* m = MarbleAt(ids[pos]);
        if (!m) {
            engine::Log().error("index :{}", pos);
            continue;
        }
        m->ChangeColor(isUI);
    }
}

void PartTheModel::ResetPart() {
    for (Marbles& m : MarblesList) m.ResetMark();
}

void PartTheModel::SetIsTriggerMark() {
    for (Marbles& m : MarblesList) m.SetColliderTrigger();
}

void PartTheModel::Clear() {
    // The marbles point back to this part, so they are cleared before it is destroyed.
    for (Marbles& m : MarblesList) m.Clear();
    world().Destroy(*this);
}

Marbles* PartTheModel::MarbleFromHit(const engine::RaycastHit& hit) {
    // A sphere index means something only on the collider it came from, so a hit on another object
    // is refused. On this one it equals the marble's Id, and an index outside the list gives null.
    if (hit.object != gameObject().id()) return nullptr;
    return MarbleAt(hit.sphereIndex);
}

glm::vec3 PartTheModel::CentroidWorld() const { return transform().TransformPoint(localCentroid_); }

MarbleHit FindMarble(engine::World& world, const engine::RaycastHit& hit) {
    engine::GameObject* go = world.Resolve(hit.object);
    PartTheModel* part = go ? go->GetComponent<PartTheModel>() : nullptr;
    if (!part) return {};
    Marbles* marble = part->MarbleFromHit(hit);
    // Both pointers are set or both are null, so a caller needs to test only one.
    return marble ? MarbleHit{part, marble} : MarbleHit{};
}

}  // namespace game

namespace game {
ModelController* PartTheModel::modelController() const { return controller_.Get(); }
}  // namespace game
