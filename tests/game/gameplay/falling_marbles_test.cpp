/*
 * Checks the flight of thrown marbles against a real model part: a throw colours its target on
 * landing, about half a second later, and the flying object then goes back to its pool. The
 * fixture opens a model of one part with four marbles and a thrower that owns the flights. Tests
 * throw, advance the clock and read the marble's material, the part's uncoloured count and the
 * number in flight. A target has to be claimed before it is thrown at.
 */
#include "game/gameplay/falling_marbles.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "game/model/colored_marbles.h"
#include "game/model/part_the_model.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

// The session's stand-in as the owner of the flights.
class Thrower : public engine::Component {};

class FallingMarblesTest : public ModelFixture {
protected:
    FallingMarblesTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        RegisterColoredMarblesTemplate(world);
        engine::GameObject& go = world.CreateObject("Thrower");
        thrower = &go.AddComponent<Thrower>();
        // Held in an optional because the flights need the thrower, which does not exist until the
        // constructor body runs.
        flights.emplace(*thrower);
        engine::GameObject& m = world.CreateObject("Marker", &go.transform());
        m.transform().SetLocalPosition({0.0f, 3.0f, -1.0f});
        marker = m.id();
        const ModelTemplate t = MakeTemplate({MakePart("Wheels", 0, 0.0f, {5, 2, 5, 9})});
        Open(t, FreshRecord(t));
        Advance(1.0);  // the part has dropped into place
        part = model->Part(0);
    }
    // Claims marble `id` and throws at it, as the session does.
    void ThrowAt(int id, const std::string& pool = kColoredMarblesPoolName) {
        // The claim alone does not lower quantityMarblesUncolor; that waits for the landing.
        part->UnOnClickMarble(id);
        falling().Throw(pool, marker, *part, part->MarblesList[size_t(id)]);
    }
    bool Coloured(int id) const {
        return part->MarblesList[size_t(id)].material() == asset->listMaterials.at(size_t(part->MarblesList[size_t(id)].Number));
    }

    Thrower* thrower = nullptr;
    engine::ObjectId marker;
    PartTheModel* part = nullptr;
    std::optional<FallingMarbles> flights;
    FallingMarbles& falling() { return *flights; }
};

TEST_F(FallingMarblesTest, AThrownMarbleLandsAfterHalfASecondAndIsBackInThePoolAfterThat) {
    ThrowAt(2);
    EXPECT_EQ(falling().InFlight(), 1);
    // The checks stand on both sides of the landing: nothing at 0.4 s, coloured at 0.6 s, and back
    // in the pool by 1.0 s.
    Advance(0.4);
    EXPECT_FALSE(Coloured(2));
    EXPECT_EQ(part->quantityMarblesUncolor, 4);
    Advance(0.2);
    EXPECT_TRUE(Coloured(2));
    EXPECT_EQ(part->quantityMarblesUncolor, 3);
    EXPECT_EQ(falling().InFlight(), 1) << "still on its way back";
    Advance(0.4);
    EXPECT_EQ(falling().InFlight(), 0);
    EXPECT_EQ(part->quantityMarblesUncolor, 3) << "coloured once";
}

TEST_F(FallingMarblesTest, AfterDropAllNoEarlierLandingColoursAndTheMarblesAreBack) {
    ThrowAt(0);
    ThrowAt(1);
    // Both marbles are still in the air here, so a landing that survived the drop would show in
    // the second that follows.
    Advance(0.2);
    falling().DropAll();
    EXPECT_EQ(falling().InFlight(), 0);
    Advance(1.0);
    EXPECT_FALSE(Coloured(0));
    EXPECT_FALSE(Coloured(1));
    EXPECT_EQ(part->quantityMarblesUncolor, 4);
    ThrowAt(3);  // a flight after the drop lands as usual
    Advance(0.6);
    EXPECT_TRUE(Coloured(3));
}

TEST_F(FallingMarblesTest, FlightsStopWithTheirOwner) {
    ThrowAt(0);
    Advance(0.2);
    // The flights object itself lives on in the fixture; losing the owner is enough to stop the
    // landing.
    world.Destroy(*thrower);
    Advance(1.0);
    EXPECT_FALSE(Coloured(0));
    EXPECT_EQ(part->quantityMarblesUncolor, 4);
}

TEST_F(FallingMarblesTest, WithNothingToThrowTheMarbleIsColouredAtOnce) {
    // Without an object to fly, the colouring must still happen, or the claimed marble would stay
    // uncoloured for good.
    ThrowAt(1, "NoSuchTemplate");
    EXPECT_EQ(falling().InFlight(), 0);
    EXPECT_TRUE(Coloured(1));
    EXPECT_EQ(part->quantityMarblesUncolor, 3);
}

}  // namespace
}  // namespace game::test
