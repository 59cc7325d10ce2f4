/*
 * Throws pooled marbles at their targets and tracks each one until it is back in the pool. Throw
 * places the marble, lists a Flight and starts a move that ends in Land; Land colours the target
 * and schedules Return, which takes the flight off the list and gives the marble back. The
 * callbacks carry a flight id and look it up again, so one that comes after DropAll finds nothing
 * and stops.
 */
#include "game/gameplay/falling_marbles.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"
#include "game/model/colored_marbles.h"
#include "game/model/part_the_model.h"
#include "game/services/services.h"

namespace game {

FallingMarbles::Flight* FallingMarbles::Find(uint64_t flight) {
    auto it = std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.id == flight; });
    return it == flights_.end() ? nullptr : &*it;
}

void FallingMarbles::Throw(const std::string& poolName, engine::ObjectId marker, PartTheModel& part,
                           const Marbles& marble) {
    engine::GameObject* from = world().Resolve(marker);
    engine::GameObject* fall =
        world().Get<engine::ObjectPool>().Spawn(poolName, from ? &from->transform() : &owner_.transform());
    ColoredMarbles* cm = fall ? fall->GetComponent<ColoredMarbles>() : nullptr;
    const int id = marble.Id;
    if (!cm) {
        // Nothing to throw: colour at once rather than leave the marble claimed for ever.
        engine::Log().error("session: no falling marble '{}'; colouring marble {} directly", poolName, id);
        if (fall) world().Get<engine::ObjectPool>().Despawn(*fall);
        part.ChangeColorMarble(id);
        return;
    }
    engine::Transform& ft = fall->transform();
    // Puts the marble exactly on its marker, as the start position below is worked out from there.
    ft.SetLocalPosition(glm::vec3(0.0f));
    if (auto* c = cm->Collider.Get()) c->SetEnabled(false);
    cm->SetVisible(true);
    cm->SetMaterial(part.looks().Colour(marble.Number));

    // Straight down over the target: the marker gives the height and depth it falls from.
    const glm::vec3 target = marble.localPosition();
    // Reparenting keeps the world position, so the local position read next is the marker's place
    // in the part's space. With the marker at (3, 10, 4) and the target at (1, 2, 0), the fall
    // starts at (1, 10, 4).
    ft.SetParent(&part.transform(), true);
    const glm::vec3 lp = ft.localPosition();
    ft.SetLocalPosition({target.x, lp.y, lp.z});

    // The callbacks keep this id, not a pointer, because the list moves its elements when it grows
    // or loses one.
    const uint64_t flight = nextFlight_++;
    flights_.push_back(Flight{flight, fall->id(), marker});
    const engine::Handle<PartTheModel> partRef(&part);
    const int generation = generation_;
    engine::DoLocalMove(ft, target, kFlightSeconds).BindTo(owner_).OnComplete([this, flight, partRef, id, generation] {
        Land(flight, partRef, id, generation);
    });
}

void FallingMarbles::Land(uint64_t flight, engine::Handle<PartTheModel> partRef, int marbleId, int generation) {
    Flight* f = Find(flight);
    // Already returned, or landed once: a marble is never coloured twice.
    if (!f || f->landed) return;
    // Set before anything else happens, so a second landing of the same flight is turned away
    // above.
    f->landed = true;
    engine::GameObject* fall = world().Resolve(f->marble);
    auto* cm = fall ? fall->GetComponent<ColoredMarbles>() : nullptr;
    Services::Of(world()).feedback().PlaySoundBallImpactDrop(world().random().Range(1, 3));
    if (cm) {
        cm->PlayFx();
        if (auto* c = cm->Collider.Get()) c->SetEnabled(true);
        cm->SetVisible(false);
    }
    PartTheModel* part = partRef.Get();
    // The part may have gone during the fall, and a generation changed by DropAll marks the
    // landing as out of date.
    if (part && generation == generation_) part->ChangeColorMarble(marbleId);
    // Listed until it is back in the pool, so a session that ends meanwhile still returns it.
    world().delayedCalls().After(kReturnSeconds, [this, flight] { Return(flight); }, owner_.id(), /*realTime=*/true);
}

void FallingMarbles::Return(uint64_t flight) {
    Flight* f = Find(flight);
    if (!f) return;
    // Copied first, because the erase below leaves f pointing at a removed or different element.
    const Flight done = *f;
    std::erase_if(flights_, [&](const Flight& e) { return e.id == flight; });
    ReturnToPool(done);
}

void FallingMarbles::ReturnToPool(const Flight& f) {
    engine::GameObject* fall = world().Resolve(f.marble);
    if (!fall) return;
    // When DropAll cuts a flight short its move is still running, and would go on shifting a
    // marble that is back in the pool.
    world().Get<engine::TweenManager>().Kill(f.marble);
    // Land hides the marble; this undoes it for the next throw.
    if (auto* cm = fall->GetComponent<ColoredMarbles>()) cm->SetVisible(true);
    engine::GameObject* marker = world().Resolve(f.marker);
    // The world position is not kept here, and place and scale are reset, so nothing of the part's
    // space stays with the marble.
    fall->transform().SetParent(marker ? &marker->transform() : &owner_.transform(), false);
    fall->transform().SetLocalPosition(glm::vec3(0.0f));
    fall->transform().SetLocalScale(glm::vec3(1.0f));
    world().Get<engine::ObjectPool>().Despawn(*fall);
}

void FallingMarbles::DropAll() {
    ++generation_;
    // The list is emptied before any marble goes back, so the loop walks its own copy and a Return
    // still pending finds no flight.
    auto flights = std::move(flights_);
    flights_.clear();
    for (const Flight& f : flights) ReturnToPool(f);
}

}  // namespace game
