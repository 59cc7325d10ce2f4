/*
 * Checks that camera lookups by type and Camera::main() keep up with the scene. A table of steps
 * changes one world bit by bit, and after each change and a Tick the lookups are compared with the
 * expected names. Two more tests cover the moments between frames: an object just marked for
 * destruction, and a lookup made while a component is still waking.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/camera.h"

namespace engine {
namespace {

// Per-frame lookups (the main camera, the cameras to size) see every change of the scene by
// the next frame: created, removed, hidden, disabled, or a new object in a freed slot.
class WorldFindTest : public ::testing::Test {
protected:
    Camera& AddCamera(const std::string& name, Transform* parent = nullptr, bool tagged = false) {
        GameObject& go = world_.CreateObject(name, parent);
        // Tagged before the camera is added, so the tag is in place when the component wakes.
        if (tagged) go.SetTag("MainCamera");
        return go.AddComponent<Camera>();
    }
    std::string Names(const std::vector<Camera*>& cams) {
        std::string out;
        // Joins the names in the order found, so a wrong order fails as well as a wrong set.
        for (Camera* c : cams) out += (out.empty() ? "" : ",") + c->gameObject().name();
        return out;
    }
    std::string MainName() {
        Camera* c = Camera::main();
        return c ? c->gameObject().name() : "-";
    }
    World world_;
};

TEST_F(WorldFindTest, CamerasFoundEachFrameFollowTheScene) {
    // Created before the cameras, so a camera added to it later is listed ahead of A and B.
    GameObject& rig = world_.CreateObject("rig");
    Camera* a = nullptr;
    Camera* b = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* active;  // FindObjectsOfType<Camera>()
        const char* all;     // FindObjectsOfType<Camera>(true)
        const char* main;    // Camera::main()
    };
    // The steps build on each other and cannot be reordered. Disabling a camera leaves it in both
    // lists, as those go by the object being active, but Camera::main() passes over it. Without a
    // usable tagged camera, main falls back to the first other one, as with B and later rig.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, "", "", "-"},
        {"a tagged camera", [&] { a = &AddCamera("A", nullptr, true); }, "A", "A", "A"},
        {"an untagged one under a rig", [&] { b = &AddCamera("B", &rig.transform()); }, "A,B", "A,B", "A"},
        {"the tagged one hidden", [&] { a->gameObject().SetActive(false); }, "B", "A,B", "B"},
        {"the rig hidden", [&] { rig.SetActive(false); }, "", "A,B", "-"},
        {"both shown, the tagged one disabled", [&] {
             rig.SetActive(true);
             a->gameObject().SetActive(true);
             // Disables the component alone; its object stays active, unlike in the step that hid
             // it.
             a->SetEnabled(false);
         }, "A,B", "A,B", "B"},
        {"the tagged one enabled again", [&] { a->SetEnabled(true); }, "A,B", "A,B", "A"},
        {"a camera added to the rig itself", [&] { rig.AddComponent<Camera>(); }, "rig,A,B", "rig,A,B", "A"},
        {"the tagged one destroyed", [&] { world_.Destroy(a->gameObject()); }, "rig,B", "rig,B", "rig"},
        {"B's camera removed, its object kept", [&] { world_.Destroy(*b); }, "rig", "rig", "rig"},
        {"a new tagged camera in a freed slot", [&] { AddCamera("C", nullptr, true); }, "rig,C", "rig,C", "C"},
        {"the rig and its camera destroyed at once", [&] { world_.DestroyImmediate(rig); }, "C", "C", "C"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Asked before the change too, as a per-frame caller would.
        (void)world_.FindObjectsOfType<Camera>(true);
        s.change();
        // Destroy takes effect in this Tick, and the lookups below must no longer hold a pointer
        // to what it removed.
        world_.Tick(1.0 / 60);
        EXPECT_EQ(Names(world_.FindObjectsOfType<Camera>()), s.active);
        EXPECT_EQ(Names(world_.FindObjectsOfType<Camera>(true)), s.all);
        EXPECT_EQ(MainName(), s.main);
        Camera* first = world_.FindObjectOfType<Camera>();
        // The single lookup must agree with the front of the list: "rig,A,B" gives "rig". Without
        // a comma find returns npos and substr keeps the whole text, so an empty list matches a
        // null result.
        EXPECT_EQ(first ? first->gameObject().name() : "", std::string(s.active).substr(0, std::string(s.active).find(',')));
    }
}

TEST_F(WorldFindTest, AMarkedObjectIsNotFoundInTheSameFrame) {
    Camera& cam = AddCamera("A", nullptr, true);
    ASSERT_EQ(Camera::main(), &cam);
    world_.Destroy(cam.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // No Tick in between: the mark alone hides the camera, even when inactive objects are asked
    // for.
    EXPECT_TRUE(world_.FindObjectsOfType<Camera>(true).empty());
}

// A component that looks for cameras while it wakes, before it is fully in place.
class LooksForCameras : public Component {
public:
    size_t seenAwake = 0;
    // Runs inside AddComponent, before the caller has the component back.
    void Awake() override { seenAwake = world().FindObjectsOfType<Camera>().size(); }
};

TEST_F(WorldFindTest, ALookupWhileAComponentWakesDoesNotHideComponentsAddedAfter) {
    GameObject& go = world_.CreateObject("holder");
    auto& looker = go.AddComponent<LooksForCameras>();
    EXPECT_EQ(looker.seenAwake, 0u);
    // The same lookup has just come back empty. If that empty result were reused, this camera
    // would be missed.
    Camera& cam = go.AddComponent<Camera>();
    EXPECT_EQ(world_.FindObjectsOfType<Camera>(), (std::vector<Camera*>{&cam}));
    // The component that did the looking must itself be found once it is in place.
    EXPECT_EQ(world_.FindObjectOfType<LooksForCameras>(), &looker);
}

}  // namespace
}  // namespace engine
