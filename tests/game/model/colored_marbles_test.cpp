/*
 * Takes one pooled marble through its life: spawned by pool name, given a material, hidden, lit by
 * its effect, returned and spawned again. The steps share that one instance, so each starts from
 * the state the previous one left.
 */
#include "game/model/colored_marbles.h"

#include <gtest/gtest.h>

#include "engine/pool/object_pool.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

class ColoredMarblesTest : public ModelFixture {};

TEST_F(ColoredMarblesTest, FallingMarbleTakesTheTargetsLookAndFlashesOnLanding) {
    RegisterColoredMarblesTemplate(world);
    auto& pool = world.Get<engine::ObjectPool>();
    engine::GameObject* go = pool.Spawn(kColoredMarblesPoolName);
    ASSERT_NE(go, nullptr);
    auto* marble = go->GetComponent<ColoredMarbles>();
    ASSERT_NE(marble, nullptr);
    EXPECT_FALSE(marble->Collider->enabled());  // off while it falls
    EXPECT_FLOAT_EQ(marble->MeshRenderer->instances()[0].radius, asset->MeshDefault);
    marble->SetMaterial(asset->listMaterials[7]);
    EXPECT_EQ(marble->MeshRenderer->material(0), asset->listMaterials[7]);
    marble->SetVisible(false);
    EXPECT_FALSE(marble->MeshRenderer->isActiveAndEnabled());
    // Played while the renderer is still off, so the light has to run independently of the
    // marble's visibility.
    marble->PlayFx();
    EXPECT_TRUE(marble->fxLight->isPlaying());
    marble->SetVisible(true);
    pool.Despawn(*go);
    // Getting the same pointer back shows that the pool reuses the returned instance instead of
    // building another.
    EXPECT_EQ(pool.Spawn(kColoredMarblesPoolName), go);
}

}  // namespace
}  // namespace game::test
