// Spheres and ray-cast trees made ahead of an instance: an instance built with them finds
// what one that builds its own finds; ones made for another radius or template are not used.
#include "game/model/model_spheres.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/model/part_the_model.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

// Two parts: a row of five and a row of three marbles, 0.1 apart along x.
ModelTemplate TwoRows() { return MakeTemplate({MakePart("A", 0, 0.0f, {1, 2, 3, 1, 2}), MakePart("B", 1, 0.3f, {3, 3, 1})}); }

const engine::SphereGroupCollider& ColliderOf(ModelController& model, int part) {
    return *model.Part(part)->GetComponent<engine::SphereGroupCollider>();
}

// What a ray down onto the part's row at x finds: the index hit, or -1.
int HitDownAt(const engine::SphereGroupCollider& c, float x) {
    engine::SphereBvh::Hit hit;
    if (!c.bvh().Raycast({x, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, nullptr, hit)) return -1;
    return hit.index;
}

class ModelSpheresTest : public ModelFixture {
protected:
    ModelController& Instance(const ModelTemplate& t) {
        engine::GameObject& root = BuildModelInstance(world, t, TypeModel::Car);
        return *root.GetComponent<ModelController>();
    }
};

TEST_F(ModelSpheresTest, AnInstanceBuiltWithSpheresMadeAheadHitsWhatOneThatBuildsItsOwnHits) {
    ModelTemplate plain = TwoRows();
    ModelTemplate ahead = TwoRows();
    ahead.spheres = PrepareModelSpheres(ahead, asset->MeshDefault);
    ASSERT_TRUE(ahead.spheres->Fits(ahead, asset->MeshDefault));
    ModelController& own = Instance(plain);
    ModelController& made = Instance(ahead);
    // Over every marble, between marbles and past both ends of each row.
    const float xs[] = {-0.2f, -0.04f, 0.0f, 0.05f, 0.1f, 0.16f, 0.2f, 0.3f, 0.4f, 0.46f, 0.6f};
    for (int part = 0; part < 2; ++part) {
        EXPECT_EQ(ColliderOf(made, part).spheres(), ColliderOf(own, part).spheres());
        EXPECT_EQ(ColliderOf(made, part).bvh().sphereCount(), int(plain.parts[size_t(part)].marbles.size()));
        for (float x : xs) {
            SCOPED_TRACE(testing::Message() << "part " << part << " x " << x);
            EXPECT_EQ(HitDownAt(ColliderOf(made, part), x), HitDownAt(ColliderOf(own, part), x));
        }
    }
    EXPECT_EQ(HitDownAt(ColliderOf(made, 0), 0.4f), 4);
    EXPECT_EQ(HitDownAt(ColliderOf(made, 1), 0.4f), -1);
}

TEST_F(ModelSpheresTest, SpheresMadeForAnotherRadiusOrTemplateAreNotUsed) {
    const float r = asset->MeshDefault;
    struct Case {
        const char* what;
        float radius;
        ModelTemplate madeFor;
    } cases[] = {
        {"another radius", 2 * r, TwoRows()},
        {"fewer parts", r, MakeTemplate({MakePart("A", 0, 0.0f, {1, 2, 3, 1, 2})})},
        {"a part of another size", r, MakeTemplate({MakePart("A", 0, 0.0f, {1, 2, 3}), MakePart("B", 1, 0.3f, {3, 3, 1})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelTemplate t = TwoRows();
        t.spheres = PrepareModelSpheres(c.madeFor, c.radius);
        EXPECT_FALSE(t.spheres->Fits(t, r));
        ModelController& model = Instance(t);
        for (int part = 0; part < 2; ++part) {
            const auto& spheres = ColliderOf(model, part).spheres();
            ASSERT_EQ(spheres.size(), t.parts[size_t(part)].marbles.size());
            for (const glm::vec4& s : spheres) EXPECT_FLOAT_EQ(s.w, r);
        }
        EXPECT_EQ(HitDownAt(ColliderOf(model, 0), 0.4f), 4);
    }
}

}  // namespace
}  // namespace game::test
