/*
 * Follows objects through the pool: made from a named template, parked when despawned, and handed
 * out again by a later spawn. A counter in the template's factory tells new objects from reused
 * ones, and a journal filled by a probe component shows which lifecycle calls they received.
 * Destroyed, unknown and foreign objects cover the edges.
 */
#include "engine/pool/object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/probe_support.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool_.RegisterTemplate("Marble", [this](World& w) -> GameObject& {
            // Counts real constructions only; a spawn served from the park leaves it unchanged.
            ++made_;
            GameObject& go = w.CreateObject("Marble");
            go.AddComponent<Probe>(journal_, "m");
            return go;
        });
    }
    Journal journal_;  // outlives the world, whose teardown still writes to it
    World world_;
    // Refers to the pool inside world_, so it must be declared after it.
    ObjectPool& pool_ = world_.Get<ObjectPool>();
    int made_ = 0;
};

TEST_F(ObjectPoolTest, ADespawnedObjectIsParkedInactiveAndReused) {
    GameObject& parent = world_.CreateObject("Model");
    GameObject* first = pool_.Spawn("Marble", &parent.transform());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().parent(), &parent.transform());
    // The id identifies the object later on, when a pointer comparison would prove less.
    ObjectId id = first->id();
    pool_.Despawn(*first);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_EQ(pool_.ParkedCount("Marble"), 1u);
    pool_.Despawn(*first);
    EXPECT_EQ(pool_.ParkedCount("Marble"), 1u) << "a second despawn is ignored";
    GameObject* again = pool_.Spawn("Marble");
    EXPECT_EQ(again->id(), id);
    EXPECT_TRUE(again->activeInHierarchy());
    // Spawning without a parent also detaches the object from the one it had in its earlier life.
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(journal_.Of("m.OnEnable").size(), 2u) << "re-enabled so its owner can set it up again";
    EXPECT_EQ(journal_.Of("m.Awake").size(), 1u);
}

TEST_F(ObjectPoolTest, PrewarmFillsTheParkAndSpawningTakesFromIt) {
    pool_.Prewarm("Marble", 3);
    EXPECT_EQ(made_, 3);
    EXPECT_EQ(pool_.ParkedCount("Marble"), 3u);
    // The number is a target for the park, not an amount to add: with three parked already,
    // nothing is made.
    pool_.Prewarm("Marble", 3);
    EXPECT_EQ(made_, 3) << "already warm";
    // Three spawns empty the park and the fourth has to make a new object, so made_ goes from 3 to
    // 4.
    for (int i = 0; i < 4; ++i) pool_.Spawn("Marble");
    EXPECT_EQ(made_, 4);
    EXPECT_EQ(pool_.ParkedCount("Marble"), 0u);
}

TEST_F(ObjectPoolTest, ADestroyedParkedObjectIsNeverHandedOut) {
    GameObject* go = pool_.Spawn("Marble");
    // Copied now, because the object must not be touched once the world has destroyed it.
    ObjectId id = go->id();
    pool_.Despawn(*go);
    world_.Destroy(*go);
    world_.Tick(0.016);
    EXPECT_EQ(pool_.ParkedCount("Marble"), 0u);
    GameObject* next = pool_.Spawn("Marble");
    EXPECT_NE(next->id(), id);
    EXPECT_FALSE(pool_.IsFromPool(id));
}

TEST_F(ObjectPoolTest, UnknownTemplatesAndForeignObjects) {
    // Has to exist before the spawn below, whose message it counts.
    LogCapture log;
    EXPECT_EQ(pool_.Spawn("Nothing"), nullptr);
    EXPECT_EQ(log.Count("no template named 'Nothing'"), 1u);
    GameObject& foreign = world_.CreateObject("foreign");
    ObjectId id = foreign.id();
    pool_.Despawn(foreign);
    world_.Tick(0.016);
    EXPECT_EQ(world_.Resolve(id), nullptr) << "an object the pool did not make is destroyed";
}

}  // namespace
}  // namespace engine
