/*
 * Checks how a Singleton component registers itself, turns away copies and survives scene loads.
 * Registration happens in the base Awake or through a lookup with I(), whichever comes first, and
 * must count once. The instance is reached through a static call, not through a world, so a test
 * that begins by expecting null also relies on earlier worlds having cleared it.
 */
#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/probe_support.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Counts the register and unregister hooks, so a test can tell one registration from two.
class Service : public Singleton<Service> {
public:
    int registered = 0;
    int unregistered = 0;
    Service* seenInAwake = nullptr;
    bool lookUpFirst = false;

protected:
    void Awake() override {
        // Creation work of its own first, then the base step, as the game's singletons do.
        if (lookUpFirst) seenInAwake = I();
        Singleton<Service>::Awake();
    }
    void OnRegisterInstance() override { ++registered; }
    void OnDestroyInstance() override { ++unregistered; }
};

class SingletonTest : public ::testing::Test {
protected:
    Journal journal_;  // outlives the world, whose teardown still writes to it
    World world_;
};

TEST_F(SingletonTest, TheFirstCreatedRegistersItself) {
    EXPECT_EQ(Service::I(), nullptr);
    Service& s = world_.CreateObject("sound").AddComponent<Service>();
    // No Tick is needed, since Awake runs inside AddComponent on an active object.
    EXPECT_EQ(Service::I(), &s);
    EXPECT_EQ(s.registered, 1);
}

TEST_F(SingletonTest, ALookupBeforeTheObjectWasEverActiveFindsNothingAndRegistersNothing) {
    GameObject& go = world_.CreateObject("hud");
    go.SetActive(false);
    Service& s = go.AddComponent<Service>();
    // The component exists but has not been woken, and the lookup must neither return it nor
    // register it as a side effect.
    EXPECT_EQ(Service::I(), nullptr);
    EXPECT_EQ(s.registered, 0);
    go.SetActive(true);
    EXPECT_EQ(Service::I(), &s);
    EXPECT_EQ(s.registered, 1);
}

TEST_F(SingletonTest, ASecondOneDestroysItsWholeObject) {
    Service& first = world_.CreateObject("first").AddComponent<Service>();
    GameObject& second = world_.CreateObject("second");
    second.AddComponent<Probe>(journal_, "other");
    // Its Awake finds first already registered and marks the whole object, so the Probe beside it
    // goes too. The reference dup is dead after the Tick.
    Service& dup = second.AddComponent<Service>();
    ObjectId secondId = second.id();
    world_.Tick(0.016);
    EXPECT_EQ(world_.Resolve(secondId), nullptr);
    EXPECT_EQ(journal_.Of("other.OnDestroy").size(), 1u) << "the other components go with it";
    EXPECT_EQ(Service::I(), &first);
    EXPECT_EQ(first.registered, 1);
    EXPECT_EQ(first.unregistered, 0) << "destroying a copy leaves the registration";
    (void)dup;
}

TEST_F(SingletonTest, DestroyingANonRegisteredComponentLeavesTheRegistration) {
    Service& first = world_.CreateObject("first").AddComponent<Service>();
    GameObject& hidden = world_.CreateObject("hidden");
    hidden.SetActive(false);
    // Destroying this one must not clear a registration that belongs to another component.
    hidden.AddComponent<Service>();  // never woken, never registered
    world_.Destroy(hidden);
    world_.Tick(0.016);
    EXPECT_EQ(Service::I(), &first);
    EXPECT_EQ(first.unregistered, 0);
}

TEST_F(SingletonTest, DestroyingTheInstanceUnregistersItAndTheNextLookupFindsAnother) {
    GameObject& a = world_.CreateObject("a");
    Service& first = a.AddComponent<Service>();
    world_.Destroy(a);
    world_.Tick(0.016);
    // Unregistering leaves null behind, not a pointer to the destroyed component.
    EXPECT_EQ(Service::I(), nullptr);
    Service& next = world_.CreateObject("b").AddComponent<Service>();
    EXPECT_EQ(Service::I(), &next);
    EXPECT_EQ(next.registered, 1);
    (void)first;
}

TEST_F(SingletonTest, APersistentInstanceSurvivesSceneLoadsAndAPlainOneDoesNot) {
    world_.RegisterScene(0, [](World& w) {
        GameObject& go = w.CreateObject("Sound");
        // Inactive while the flag is set, because Awake would otherwise run inside AddComponent,
        // before _isPersistent is true.
        go.SetActive(false);
        go.AddComponent<Service>()._isPersistent = true;
        go.SetActive(true);
    });
    world_.RegisterScene(1, [](World&) {});
    world_.LoadScene(0);
    Service* s = Service::I();
    ASSERT_NE(s, nullptr);
    world_.LoadScene(1);
    EXPECT_EQ(Service::I(), s);

    // Removes the persistent one first; as long as it is registered, the plain one from scene 3
    // would count as a copy and be destroyed.
    world_.Destroy(s->gameObject());
    world_.Tick(0.016);
    world_.RegisterScene(3, [](World& w) { w.CreateObject("Plain").AddComponent<Service>(); });
    world_.LoadScene(3);
    ASSERT_NE(Service::I(), nullptr);
    // The plain instance belongs to scene 3 and goes away with it.
    world_.LoadScene(1);
    EXPECT_EQ(Service::I(), nullptr);
}

TEST_F(SingletonTest, AnInstanceFoundByLookupDuringItsOwnCreationIsStillMarkedPersistent) {
    world_.RegisterScene(0, [](World&) {});
    world_.RegisterScene(1, [](World&) {});
    world_.LoadScene(0);
    GameObject& go = world_.CreateObject("Sound");
    go.SetActive(false);
    Service& s = go.AddComponent<Service>();
    s._isPersistent = true;
    s.lookUpFirst = true;
    // Wakes the component: the lookup in its Awake finds and registers it, and the base step that
    // follows must still mark it persistent without registering it again.
    go.SetActive(true);
    EXPECT_EQ(s.seenInAwake, &s);
    EXPECT_EQ(s.registered, 1) << "registered once, whichever path registered it";
    // Survives this load only if the mark was set.
    world_.LoadScene(1);
    EXPECT_EQ(Service::I(), &s);
}

}  // namespace
}  // namespace engine
