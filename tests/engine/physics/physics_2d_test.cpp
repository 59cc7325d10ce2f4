/*
 * Checks 2D box colliders in three ways: which collider lies under a point, when trigger pairs
 * begin and end, and how boxes on UI elements get their shape. Point queries follow the current
 * transform, layer and active state without a tick in between. Enter events for a pair come from
 * world ticks, so those tests move or enable objects, tick, and then look at what the handlers
 * recorded. An exit can also come at once when a collider is disabled.
 */
#include "engine/physics/physics_2d.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

class Physics2DTest : public ::testing::Test {
protected:
    // The position is local to the parent, and the size is centred on it before rotation and
    // scale. The world owns the object, so the reference is good only until that object is
    // destroyed.
    BoxCollider2D& Box(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        GameObject& go = world_.CreateObject(name, parent);
        go.transform().SetLocalPosition({pos, 0});
        auto& c = go.AddComponent<BoxCollider2D>();
        c.size = size;
        return c;
    }
    Physics2D& p2d() { return world_.Get<Physics2D>(); }
    World world_;
};

TEST_F(Physics2DTest, PointsInTurnedAndScaledBoxes) {
    auto& a = Box("a", {0, 0}, {4, 2});
    a.transform().SetLocalEulerAngles({0, 0, 90});  // now 2 wide, 4 tall
    auto& b = Box("b", {10, 0}, {1, 1});
    // The half width becomes 0.5 * 3 = 1.5, so the box ends at x = 11.5: 11.4 is inside and 11.6
    // is outside.
    b.transform().SetLocalScale({3, 3, 1});
    struct Case {
        glm::vec2 p;
        const Collider2D* expect;
    } cases[] = {{{0, 1.9f}, &a}, {{1.9f, 0}, nullptr}, {{11.4f, 1.4f}, &b}, {{11.6f, 0}, nullptr}, {{5, 5}, nullptr}};
    for (const Case& k : cases) EXPECT_EQ(p2d().OverlapPoint(k.p), k.expect) << k.p.x << "," << k.p.y;
    b.gameObject().SetLayer(4);
    EXPECT_EQ(p2d().OverlapPoint({10, 0}, LayerBit(3)), nullptr);
    EXPECT_EQ(p2d().OverlapPoint({10, 0}, LayerBit(4)), &b);
    b.gameObject().SetActive(false);
    EXPECT_EQ(p2d().OverlapPoint({10, 0}), nullptr);
}

TEST_F(Physics2DTest, ATurningNeedleEntersAndLeavesZones) {
    // Three zones around the top of a wheel; a needle turns through them.
    GameObject& pivot = world_.CreateObject("pivot");
    // Sitting 5 above the pivot, the needle is carried along a circle of radius 5 when the pivot
    // turns.
    auto& needle = Box("needle", {0, 5}, {0.2f, 2}, &pivot.transform());
    // One trigger in a pair is enough for events; the zones are ordinary colliders.
    needle.isTrigger = true;
    std::vector<std::string> events;
    needle.onTriggerEnter2D.ConnectForever([&](Collider2D& other) {
        if (other.gameObject().CompareTag("xNumber")) events.push_back("enter " + other.gameObject().name());
    });
    needle.onTriggerExit2D.ConnectForever([&](Collider2D& other) { events.push_back("exit " + other.gameObject().name()); });
    for (int i = 0; i < 3; ++i) {
        float angle = glm::radians(-30.0f + 30.0f * float(i));
        // This is the point (0, 5) turned by the angle, the same path the needle takes. At -30
        // degrees it is about (2.5, 4.33).
        glm::vec2 at(-std::sin(angle) * 5, std::cos(angle) * 5);
        auto& zone = Box("x" + std::to_string(i + 2), at, {1.5f, 1.5f});
        zone.gameObject().SetTag("xNumber");
    }
    // Starts short of the first zone, so the first tick must report nothing.
    pivot.transform().SetLocalEulerAngles({0, 0, -45});
    world_.Tick(0.016);
    EXPECT_TRUE(events.empty());
    // Three degrees at radius 5 is about 0.26 units per tick, well below the zone width of 1.5, so
    // no zone is jumped over.
    for (int deg = -45; deg <= 45; deg += 3) {
        pivot.transform().SetLocalEulerAngles({0, 0, float(deg)});
        world_.Tick(0.016);
    }
    // The exact order proves that each zone is left before the next is entered, and that staying
    // inside for several ticks does not repeat the enter.
    EXPECT_EQ(events, (std::vector<std::string>{"enter x2", "exit x2", "enter x3", "exit x3", "enter x4", "exit x4"}));
}

TEST_F(Physics2DTest, DisablingOrDestroyingEndsThePair) {
    auto& a = Box("a", {0, 0}, {2, 2});
    a.isTrigger = true;
    auto& b = Box("b", {1, 0}, {2, 2});
    int enters = 0, exits = 0;
    a.onTriggerEnter2D.ConnectForever([&](Collider2D&) { ++enters; });
    a.onTriggerExit2D.ConnectForever([&](Collider2D&) { ++exits; });
    world_.Tick(0.016);
    // The boxes still overlap, between x = 0 and 1, but a lasting pair is not entered again.
    world_.Tick(0.016);
    EXPECT_EQ(enters, 1);
    b.SetEnabled(false);
    // Checked before the next tick: disabling ends the pair at once.
    EXPECT_EQ(exits, 1);
    b.SetEnabled(true);
    world_.Tick(0.016);
    // The earlier exit makes this a new pair, so it is entered a second time.
    EXPECT_EQ(enters, 2);
    world_.Destroy(b.gameObject());
    // After this tick the destroyed object is gone and b must not be used.
    world_.Tick(0.016);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(p2d().OverlapCollider(a).empty());
}

TEST_F(Physics2DTest, UiElementsUseTheirRectangles) {
    world_.Get<Input>().SetScreenSize(1080, 1920);
    GameObject& canvasGo = CreateUiObject(world_, "Canvas");
    canvasGo.AddComponent<Canvas>();
    GameObject& a = CreateUiObject(world_, "a", &canvasGo.transform());
    a.GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {200, 50});
    // Neither collider is given a size; both must take their shape from the rectangle of their
    // element.
    auto& ca = a.AddComponent<BoxCollider2D>();
    GameObject& b = CreateUiObject(world_, "b", &canvasGo.transform());
    b.GetComponent<RectTransform>()->Place({0, 0}, {250, 120}, {100, 100});
    auto& cb = b.AddComponent<BoxCollider2D>();
    cb.isTrigger = true;
    world_.Tick(0.016);
    EXPECT_TRUE(ca.Overlaps(cb));
    // Moves b 70 to the right, clear of a, with its height on the canvas unchanged.
    b.GetComponent<RectTransform>()->SetAnchoredPosition({320, 120});
    world_.Tick(0.016);
    EXPECT_FALSE(ca.Overlaps(cb));
}

}  // namespace
}  // namespace engine
