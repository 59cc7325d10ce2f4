#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/core/world.h"

namespace game {

class Marbles;
class PartTheModel;

// The falling marbles of a play session: one is taken from the pool and thrown from a position
// marker onto each marble claimed for colouring; it lands after kFlightSeconds, when the part
// colours the target, and goes back to the pool kReturnSeconds of real time later. Flights
// belong to the owning component: they stop with it. A landing from before DropAll (a new
// model, a replay, the session left) never colours anything.
class FallingMarbles {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr double kReturnSeconds = 0.3;

    explicit FallingMarbles(engine::Component& owner) : owner_(owner) {}

    // Throws a marble of the pool template `poolName` from `marker` (the owner's object when
    // unset) onto `marble` of `part`. Without a falling marble to throw, colours it at once.
    void Throw(const std::string& poolName, engine::ObjectId marker, PartTheModel& part, const Marbles& marble);
    // Every marble in the air goes back to the pool and no earlier landing colours.
    void DropAll();
    // Thrown and not yet back in the pool.
    int InFlight() const { return int(flights_.size()); }

private:
    struct Flight {
        uint64_t id = 0;
        engine::ObjectId marble;  // the falling marble
        engine::ObjectId marker;  // where it was thrown from
        bool landed = false;
    };
    void Land(uint64_t flight, engine::Handle<PartTheModel> part, int marbleId, int generation);
    void Return(uint64_t flight);
    void ReturnToPool(const Flight& f);
    Flight* Find(uint64_t flight);
    engine::World& world() const { return owner_.world(); }

    engine::Component& owner_;
    std::vector<Flight> flights_;
    uint64_t nextFlight_ = 1;
    int generation_ = 0;
};

}  // namespace game
