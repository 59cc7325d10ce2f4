/*
 * Checks 3D raycasts against groups of spheres and against single sphere and capsule colliders. A
 * ray goes through the Physics of the World, which tests the colliders using their current
 * transforms, so objects can be moved or switched off between two casts without a tick. A hit
 * names the collider, the sphere within a group, and the distance in world units. The tables below
 * give expected distances that can be worked out by hand from centre, radius and scale.
 */
#include "engine/physics/physics.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

// A scene of sphere groups: "near" at z=10 and "far" at z=20 in front of a ray along +z.
class PhysicsTest : public ::testing::Test {
protected:
    // In each vec4 the first three numbers are the centre in local space and the fourth is the
    // radius. The world owns the object behind the returned reference.
    SphereGroupCollider& Group(const std::string& name, glm::vec3 pos, std::vector<glm::vec4> spheres,
                               Transform* parent = nullptr) {
        GameObject& go = world_.CreateObject(name, parent);
        go.transform().SetLocalPosition(pos);
        auto& c = go.AddComponent<SphereGroupCollider>();
        c.SetSpheres(std::move(spheres));
        return c;
    }
    // The mask comes before the distance here, the reverse of Raycast, because most tests leave
    // the distance out; 1e30 acts as no limit.
    std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 dir, int mask = kAllLayers, float maxDist = 1e30f) {
        return world_.Get<Physics>().Raycast(Ray{origin, dir}, maxDist, mask);
    }
    World world_;
};

TEST_F(PhysicsTest, NearestGroupAndSphereWin) {
    // The far group is created first, so returning the first collider found would fail the test.
    auto& farG = Group("far", {0, 0, 20}, {{0, 0, 0, 1}});
    auto& nearG = Group("near", {0, 0, 10}, {{0, 0, 0, 1}, {0, 0, -2, 0.5f}});
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearG);
    EXPECT_EQ(hit->sphereIndex, 1);
    // Sphere 1 is centred at z = 10 - 2 = 8 with radius 0.5, so it is met at 7.5, before sphere 0
    // of the same group at 9.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->object, nearG.gameObject().id());

    // This gives one hit per sphere, not per collider, sorted by distance: 7.5, 9 and 19.
    auto all = world_.Get<Physics>().RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].sphereIndex, 1);
    EXPECT_EQ(all[1].collider, &nearG);
    EXPECT_EQ(all[1].sphereIndex, 0);
    EXPECT_EQ(all[2].collider, &farG);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);
}

TEST_F(PhysicsTest, ATreeBuiltAheadIsTakenAsItIsAndOneOfOtherSpheresIsBuiltAnew) {
    const std::vector<glm::vec4> row = {{0, 0, 0, 0.5f}, {2, 0, 0, 0.5f}, {4, 0, 0, 0.5f}};
    struct Case {
        const char* what;
        std::vector<glm::vec4> treeOf;
    } cases[] = {{"the same spheres", row}, {"fewer spheres", {{0, 0, 0, 0.5f}}}, {"no tree", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case keeps the groups of earlier cases out of the ray's path.
        World world;
        GameObject& go = world.CreateObject("part");
        go.transform().SetLocalPosition({0, 0, 10});
        auto& g = go.AddComponent<SphereGroupCollider>();
        SphereBvh tree;
        tree.Build(c.treeOf);
        g.SetSpheres(row, std::move(tree));
        // Whatever tree was handed in, the one in use must cover all three spheres. With a kept
        // tree of one sphere, the rays at x = 2 and x = 4 would find nothing.
        EXPECT_EQ(g.bvh().sphereCount(), 3);
        for (int i = 0; i < 3; ++i) {
            auto hit = world.Get<Physics>().Raycast(Ray{{2.0f * float(i), 0, 0}, {0, 0, 1}});
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->sphereIndex, i);
            EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
        }
        // The last sphere ends at x = 4.5, so a ray at 6 passes beside the row.
        EXPECT_FALSE(world.Get<Physics>().Raycast(Ray{{6, 0, 0}, {0, 0, 1}}));
    }
}

// One table: how the groups are placed and what the ray must hit.
struct GroupCase {
    // Also becomes part of the test's name, so it must stay unique after other characters are
    // turned into underscores.
    const char* name;
    glm::vec3 parentPos;
    glm::vec3 parentEuler;  // degrees
    glm::vec3 parentScale;
    glm::vec3 childPos;
    glm::vec3 childScale;
    glm::vec3 rayOrigin;
    glm::vec3 rayDir;
    int expectSphere;  // -1: no hit
    // In world units whatever the scale or the length of the ray direction; not read when no hit
    // is expected.
    float expectDistance;
};

class TransformedGroups : public PhysicsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TransformedGroups, HitTheRightSphere) {
    const GroupCase& k = GetParam();
    GameObject& parent = world_.CreateObject("model");
    parent.transform().SetLocalPosition(k.parentPos);
    parent.transform().SetLocalEulerAngles(k.parentEuler);
    parent.transform().SetLocalScale(k.parentScale);
    // Spheres along local x: index i at x = 2i, radius 0.5.
    std::vector<glm::vec4> row;
    for (int i = 0; i < 6; ++i) row.emplace_back(2.0f * float(i), 0, 0, 0.5f);
    auto& g = Group("part", k.childPos, row, &parent.transform());
    // Set after the spheres were handed over, so the scale has to be applied when the ray is cast.
    g.transform().SetLocalScale(k.childScale);
    auto hit = Cast(k.rayOrigin, k.rayDir);
    if (k.expectSphere < 0) {
        EXPECT_FALSE(hit) << k.name;
        return;
    }
    ASSERT_TRUE(hit) << k.name;
    EXPECT_EQ(hit->sphereIndex, k.expectSphere) << k.name;
    EXPECT_NEAR(hit->distance, k.expectDistance, 1e-3f) << k.name;
    // Stretching a sphere also changes the length of a plain transformed normal, so it has to be
    // brought back to length 1.
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f) << k.name;
}

// Most rays start 10 in front of the row and meet a radius of 0.5, giving 9.5. A radius scaled to
// 1 gives 9, and a depth stretched to 1.5 gives 8.5. In "nested offset" the ray at x = 7 meets
// index 2, since 1 + 2 + 4 = 7. A ray that starts inside a sphere hits at distance 0, and a group
// scaled to nothing is not hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformedGroups,
    ::testing::Values(
        GroupCase{"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 0, -10}, {0, 0, 1}, 2, 9.5f},
        GroupCase{"moved parent", {0, 5, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 5, -10}, {0, 0, 1}, 2, 9.5f},
        GroupCase{"moved away", {0, 5, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 0, -10}, {0, 0, 1}, -1, 0},
        // Turned 90 degrees about z: local +x points to world +y.
        GroupCase{"rotated parent", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 6, -10}, {0, 0, 1}, 3, 9.5f},
        GroupCase{"nested offset", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {1, 1, 1}, {7, 0, -10}, {0, 0, 1}, 2, 9.5f},
        // Uniform scale 2: spheres at x = 4i with radius 1.
        GroupCase{"scaled parent", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {8, 0, -10}, {0, 0, 1}, 2, 9.0f},
        // Stretched along z only: the sphere becomes an ellipsoid 1.5 deep.
        GroupCase{"non-uniform child", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 3}, {4, 0, -10}, {0, 0, 1}, 2, 8.5f},
        GroupCase{"ray from the side", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-10, 0, 0}, {1, 0, 0}, 0, 9.5f},
        GroupCase{"unnormalised dir", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 0, -10}, {0, 0, 7}, 2, 9.5f},
        GroupCase{"origin inside", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 0, 0.1f}, {0, 0, 1}, 2, 0.0f},
        GroupCase{"pointing away", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {4, 0, -10}, {0, 0, -1}, -1, 0},
        GroupCase{"zero scale", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1}, -1, 0}),
    [](const auto& info) {
        std::string s = info.param.name;
        // Test names may hold only letters, digits and underscores, so "non-uniform child" becomes
        // "non_uniform_child". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return s;
    });

TEST_F(PhysicsTest, MovingAGroupAfterBuildNeedsNoRebuild) {
    auto& g = Group("part", {0, 0, 0}, {{0, 0, 0, 0.5f}});
    ASSERT_TRUE(Cast({0, 0, -10}, {0, 0, 1}));
    g.transform().SetLocalPosition({3, 0, 0});
    // There is no tick after the move: the old place must already be empty and the new one filled.
    EXPECT_FALSE(Cast({0, 0, -10}, {0, 0, 1}));
    auto hit = Cast({3, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 3.0f, 1e-5f);
    // The sphere sits on the object's own origin, so turning the object leaves it in the ray's
    // path.
    g.transform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    EXPECT_TRUE(Cast({3, 0, -10}, {0, 0, 1}));
}

TEST_F(PhysicsTest, MasksDisabledSpheresCollidersAndInactiveObjectsAreSkipped) {
    auto& nearG = Group("near", {0, 0, 10}, {{0, 0, 0, 1}});
    auto& farG = Group("far", {0, 0, 20}, {{0, 0, 0, 1}});
    nearG.gameObject().SetLayer(3);
    farG.gameObject().SetLayer(5);
    // Changes add up from one step to the next. "far too" finds nothing only because the near
    // object is still inactive from the step before.
    struct Step {
        const char* what;
        std::function<void()> change;
        int mask;
        const Collider* expect;
    };
    Step steps[] = {
        {"all layers", [] {}, kAllLayers, &nearG},
        {"mask far layer", [] {}, LayerBit(5), &farG},
        {"mask nothing", [] {}, 0, nullptr},
        {"near sphere off", [&] { nearG.SetSphereEnabled(0, false); }, kAllLayers, &farG},
        {"near sphere on", [&] { nearG.SetSphereEnabled(0, true); }, kAllLayers, &nearG},
        {"near disabled", [&] { nearG.SetEnabled(false); }, kAllLayers, &farG},
        {"near enabled", [&] { nearG.SetEnabled(true); }, kAllLayers, &nearG},
        {"near inactive", [&] { nearG.gameObject().SetActive(false); }, kAllLayers, &farG},
        {"far too", [&] { farG.gameObject().SetActive(false); }, kAllLayers, nullptr},
    };
    for (auto& s : steps) {
        s.change();
        auto hit = Cast({0, 0, 0}, {0, 0, 1}, s.mask);
        // A miss is compared as a null collider, so hits and misses share one check.
        EXPECT_EQ(hit ? hit->collider : nullptr, s.expect) << s.what;
    }
}

TEST_F(PhysicsTest, MaxDistanceAndTriggers) {
    auto& g = Group("part", {0, 0, 10}, {{0, 0, 0, 1}});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, kAllLayers, 8.9f));
    // The surface is at 10 - 1 = 9, and a hit exactly at the maximum distance still counts.
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, kAllLayers, 9.0f));
    g.isTrigger = true;
    // The last argument decides whether triggers can be hit; the same ray finds the group or
    // passes through it.
    EXPECT_TRUE(world_.Get<Physics>().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, true));
    EXPECT_FALSE(world_.Get<Physics>().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false));
}

TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
    // A radius of 100 surrounds the finite starting points, so a miss must come from the bad ray
    // and not from poor aim.
    Group("part", {0, 0, 0}, {{0, 0, 0, 100}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Ray rays[] = {{{0, 0, -10}, {0, 0, 0}}, {{0, 0, -10}, {nan, 0, 1}}, {{nan, 0, 0}, {0, 0, 1}},
                  {{0, 0, -10}, {inf, 0, 0}}, {{inf, 0, 0}, {0, 0, 1}}};
    for (const Ray& r : rays) {
        EXPECT_FALSE(world_.Get<Physics>().Raycast(r));
        EXPECT_TRUE(world_.Get<Physics>().RaycastAll(r).empty());
    }
    // Here the ray itself is good, and the maximum distance alone, not a number or negative, must
    // rule out a hit.
    EXPECT_FALSE(world_.Get<Physics>().Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, nan));
    EXPECT_FALSE(world_.Get<Physics>().Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, -1));
}

TEST_F(PhysicsTest, SphereAndCapsuleColliders) {
    GameObject& a = world_.CreateObject("ball");
    a.transform().SetLocalPosition({0, 0, 10});
    auto& sc = a.AddComponent<SphereCollider>();
    sc.radius = 1;
    GameObject& b = world_.CreateObject("capsule");
    b.transform().SetLocalPosition({5, 0, 10});
    auto& cc = b.AddComponent<CapsuleCollider>();
    cc.radius = 0.5f;
    cc.height = 4;
    // Lays the capsule along y. The height of 4 includes the round ends, so it reaches from -2 to
    // 2, with the straight part between -1.5 and 1.5.
    cc.direction = 1;
    struct Case {
        glm::vec3 origin;
        const Collider* expect;
        float distance;
    } cases[] = {
        {{0, 0, 0}, &sc, 9.0f},
        {{5, 0, 0}, &cc, 9.5f},    // the cylinder
        {{5, 1.8f, 0}, &cc, 9.5f + 0.5f - std::sqrt(0.25f - 0.09f)},  // the top cap
        {{5, 2.2f, 0}, nullptr, 0},
    };
    for (auto& k : cases) {
        auto hit = Cast(k.origin, {0, 0, 1});
        EXPECT_EQ(hit ? hit->collider : nullptr, k.expect);
        // The distance is compared only for a real, expected hit; a mismatch has already been
        // reported above.
        if (hit && k.expect) {
            EXPECT_NEAR(hit->distance, k.distance, 1e-4f);
        }
    }
    world_.Destroy(a);
    world_.Tick(0.016);
    // After the tick the ball's collider is gone from the count and only the capsule is left. The
    // references to the ball must not be used any more.
    EXPECT_EQ(world_.Get<Physics>().colliderCount(), 1u);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace engine
