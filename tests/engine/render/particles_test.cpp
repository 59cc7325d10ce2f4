/*
 * Drives a particle component both directly, through Step, and through world ticks. The tests
 * cover how a burst starts, moves and dies, how gravity and the object's scale shape it, and that
 * it ages on game time. Where particles may differ from one another, sums over the burst are
 * compared instead of single ones.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

class ParticlesTest : public ::testing::Test {
protected:
    World world;
    GameObject& obj = world.CreateObject("fx");
    Particles& fx = obj.AddComponent<Particles>();
};

TEST_F(ParticlesTest, PlayThrowsABurstFromTheObjectThatFadesWithinItsLifetime) {
    obj.transform().SetPosition({1, 2, 3});
    fx.burstCount = 12;
    fx.Play();
    ASSERT_EQ(fx.particles().size(), 12u);
    for (const Particle& p : fx.particles()) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    fx.Step(0.05f);
    float moved = 0;
    for (const Particle& p : fx.particles()) moved += glm::length(p.position - glm::vec3(1, 2, 3));
    EXPECT_GT(moved, 0.0f);
    // Steps past the full lifetime in one go, so even the longest-lived particle has to be gone.
    fx.Step(fx.lifetime + 0.01f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticlesTest, GravityPullsSparklesDown) {
    fx.gravity = -10.0f;
    fx.Emit({0, 0, 0}, 20, glm::vec4(1));
    float startVy = 0;
    // The starting sum is the yardstick, since the burst may have any vertical drift of its own
    // before gravity acts.
    for (const Particle& p : fx.particles()) startVy += p.velocity.y;
    fx.Step(0.1f);
    float vy = 0;
    for (const Particle& p : fx.particles()) vy += p.velocity.y;
    EXPECT_LT(vy, startVy);
}

TEST_F(ParticlesTest, TheBurstScalesWithItsObject) {
    fx.Emit({0, 0, 0}, 50, glm::vec4(1));
    float big = 0, bigSpeed = 0;
    for (const Particle& p : fx.particles()) {
        big += p.size;
        bigSpeed += glm::length(p.velocity);
    }
    // Without this the first burst would be counted again in the second sums.
    fx.Clear();
    obj.transform().SetLocalScale(glm::vec3(0.25f));
    fx.Emit({0, 0, 0}, 50, glm::vec4(1));
    float small = 0, smallSpeed = 0;
    for (const Particle& p : fx.particles()) {
        small += p.size;
        smallSpeed += glm::length(p.velocity);
    }
    // Both size and speed should shrink to a quarter. The margin accepts ratios from 0.17 to 0.33,
    // as two bursts need not draw the same values.
    EXPECT_NEAR(small / big, 0.25f, 0.08f);
    EXPECT_NEAR(smallSpeed / bigSpeed, 0.25f, 0.08f);
}

TEST_F(ParticlesTest, WorldTicksAdvanceThemOnGameTimeOnly) {
    fx.Emit({0, 0, 0}, 5, glm::vec4(1));
    world.clock().SetTimeScale(0.0f);
    // Sixty ticks make one second of real time but none of game time.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(fx.particles().size(), 5u);  // paused game: the burst waits
    world.clock().SetTimeScale(1.0f);
    // The same second now counts, and the default lifetime has to run out within it.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_TRUE(fx.particles().empty());
}

}  // namespace
}  // namespace engine
