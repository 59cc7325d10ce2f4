/*
 * Pins down when a World runs the callbacks of its components. Probes write each callback to a
 * shared journal, and the tests compare that journal after activity changes, Tick and Destroy.
 * Awake, OnEnable and OnDisable follow directly from the call that changes the activity, while
 * Start and the updates wait for a Tick. Destroy just marks its target; the teardown comes at the
 * end of the next Tick, after which references to it must not be used, so the tests copy ids
 * beforehand.
 */
#include <gtest/gtest.h>

#include "engine/core/probe_support.h"
#include "engine/core/world.h"

namespace engine {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // On an active object the probe has already written Awake and OnEnable when this returns,
    // which is why many tests clear the journal after their setup.
    Probe& Add(GameObject& go, const std::string& name) { return go.AddComponent<Probe>(journal_, name); }

    // Declared before the world so that it is destroyed after it; probes hold a reference to it
    // and may still write while the world goes down.
    Journal journal_;
    World world_;
};

TEST_F(LifecycleTest, CallbacksRunInTheContractOrder) {
    GameObject& go = world_.CreateObject("go");
    Add(go, "a");
    EXPECT_EQ(journal_.lines, (Lines{"a.Awake", "a.OnEnable"})) << "an active object wakes its component at once";
    journal_.Clear();
    // Start comes in the first of the two frames and is not repeated in the second.
    world_.Tick(0.016);
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    journal_.Clear();
    // Copied now, because go is gone after the Tick that carries out the destroy.
    ObjectId id = go.id();
    world_.Destroy(go);
    EXPECT_TRUE(journal_.lines.empty()) << "destroy waits for the end of the frame";
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world_.Resolve(id), nullptr);
}

TEST_F(LifecycleTest, AnInactiveObjectWakesWhenFirstActivatedAndStartsBeforeItsFirstUpdate) {
    GameObject& go = world_.CreateObject("go");
    // Switched off before the probe is added, so AddComponent has nothing to wake and even a Tick
    // leaves the journal empty.
    go.SetActive(false);
    Add(go, "a");
    world_.Tick(0.016);
    EXPECT_TRUE(journal_.lines.empty());
    // The first activation gives Awake and OnEnable, the second call OnDisable, the third OnEnable
    // alone. Start is still owed at that point and comes with the Tick.
    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update",
                                     "a.LateUpdate"}))
        << "Awake and Start run once however often the object is toggled";
}

TEST_F(LifecycleTest, ADisabledComponentWakesButStartsOnlyOnceEnabled) {
    GameObject& go = world_.CreateObject("go");
    go.SetActive(false);
    Probe& a = Add(go, "a");
    // Awake depends on the object being active, but OnEnable and Start also need the component's
    // own flag. The object is kept inactive until the flag is cleared, otherwise OnEnable would
    // already have run inside AddComponent.
    a.SetEnabled(false);
    go.SetActive(true);
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.Awake"}));
    a.SetEnabled(true);
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    journal_.Clear();
    // OnDisable is written by this call, and the Tick after it must add neither Update nor
    // LateUpdate.
    a.SetEnabled(false);
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.OnDisable"}));
}

// The frame runs in phases over the whole world: the starts, then the updates, then the late
// updates, with a before b in each. An Update can therefore rely on the Start of other components
// that began in the same frame.
TEST_F(LifecycleTest, AllStartsOfAFrameRunBeforeAnyUpdate) {
    Add(world_.CreateObject("one"), "a");
    Add(world_.CreateObject("two"), "b");
    journal_.Clear();
    world_.Tick(0.016);
    EXPECT_EQ(journal_.lines, (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    Probe& a = Add(world_.CreateObject("one"), "a");
    bool added = false;
    // Adds b in the middle of the update phase. It wakes at once, but this frame gives it no
    // Start, Update or LateUpdate. The flag keeps the second Tick from adding another one.
    a.onUpdate = [&](Probe&) {
        if (!added) {
            added = true;
            Add(world_.CreateObject("two"), "b");
        }
    };
    world_.Tick(0.016);
    EXPECT_EQ(journal_.Of("b."), (Lines{"b.Awake", "b.OnEnable"}));
    world_.Tick(0.016);
    EXPECT_EQ(journal_.Of("b."), (Lines{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AppEventsReachEveryActiveEnabledComponent) {
    Probe& a = Add(world_.CreateObject("one"), "a");
    GameObject& off = world_.CreateObject("two");
    Add(off, "b");
    Probe& c = Add(world_.CreateObject("three"), "c");
    // Gets the Start lines out of the way, so that what remains after the clear comes from the
    // events alone.
    world_.Tick(0.016);
    // The two ways to be left out: b sits on an inactive object, c is disabled itself on an active
    // one.
    off.SetActive(false);
    c.SetEnabled(false);
    journal_.Clear();
    world_.SendApplicationFocus(false);
    world_.SendApplicationPause(true);
    world_.SendApplicationPause(false);
    world_.SendApplicationFocus(true);
    world_.SendApplicationQuit();
    EXPECT_EQ(journal_.lines,
              (Lines{"a.OnApplicationFocus(false)", "a.OnApplicationPause(true)", "a.OnApplicationPause(false)",
                     "a.OnApplicationFocus(true)", "a.OnApplicationQuit"}));
    (void)a;
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndKeepsTheChildrensOwnFlags) {
    GameObject& parent = world_.CreateObject("parent");
    GameObject& child = world_.CreateObject("child", &parent.transform());
    GameObject& grandchild = world_.CreateObject("grandchild", &child.transform());
    GameObject& offChild = world_.CreateObject("offChild", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    Add(grandchild, "g");
    // Off by its own flag before its probe is added, so "o" has not been woken and must stay
    // silent when the parent is toggled.
    offChild.SetActive(false);
    Add(offChild, "o");
    world_.Tick(0.016);
    journal_.Clear();

    parent.SetActive(false);
    // Parent first, then down the tree, and without waiting for a Tick.
    EXPECT_EQ(journal_.lines, (Lines{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    // The child's own flag stays true while its effective state is false. This difference is what
    // lets the parent's return bring back c and g but not offChild.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    world_.Tick(0.016);
    EXPECT_TRUE(journal_.Of("c.Update").empty());
    journal_.Clear();

    parent.SetActive(true);
    EXPECT_EQ(journal_.lines, (Lines{"p.OnEnable", "c.OnEnable", "g.OnEnable"})) << "offChild stays off";
    EXPECT_FALSE(offChild.activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& hidden = world_.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& go = world_.CreateObject("go");
    Add(go, "a");
    journal_.Clear();
    // Moving the object changes its effective activity just as SetActive on a parent would, so the
    // callbacks run inside SetParent. A null parent makes it a root again.
    go.transform().SetParent(&hidden.transform());
    EXPECT_EQ(journal_.lines, (Lines{"a.OnDisable"}));
    go.transform().SetParent(nullptr);
    EXPECT_EQ(journal_.lines, (Lines{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
    GameObject& parent = world_.CreateObject("parent");
    GameObject& child = world_.CreateObject("child", &parent.transform());
    Add(parent, "p");
    Add(child, "c");
    world_.Tick(0.016);
    // Taken before the destroy, since child does not outlive the next Tick.
    ObjectId childId = child.id();
    world_.Destroy(parent);
    // The mark reaches the child inside Destroy itself, not first at the teardown, so lookups and
    // updates skip the child as well from here on.
    EXPECT_TRUE(child.isPendingDestroy());
    EXPECT_EQ(world_.FindObjectOfType<Probe>(), nullptr) << "a marked object is no longer found";
    journal_.Clear();
    world_.Tick(0.016);
    EXPECT_TRUE(journal_.Of("c.Update").empty()) << "a marked object gets no more updates";
    EXPECT_EQ(journal_.Of("c.OnDestroy").size(), 1u);
    EXPECT_EQ(journal_.Of("p.OnDestroy").size(), 1u);
    EXPECT_EQ(world_.Resolve(childId), nullptr);
    EXPECT_EQ(world_.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, CallbacksMayDestroyObjectsDuringIteration) {
    GameObject& first = world_.CreateObject("first");
    GameObject& second = world_.CreateObject("second");
    GameObject& third = world_.CreateObject("third");
    Probe& a = Add(first, "a");
    Add(second, "b");
    Probe& c = Add(third, "c");
    world_.Tick(0.016);
    // a destroys b (later in the order) and itself; c's OnDestroy destroys a fresh object.
    a.onUpdate = [&](Probe& self) {
        world_.Destroy(second);
        world_.Destroy(self.gameObject());
    };
    // Created after the first Tick and left alone by the update hooks, so the one thing that can
    // remove it is c's OnDestroy.
    GameObject& extra = world_.CreateObject("extra");
    Add(extra, "x");
    c.onUpdate = [&](Probe& self) { world_.Destroy(self.gameObject()); };
    c.onDestroy = [&](Probe&) { world_.Destroy(extra); };
    journal_.Clear();
    world_.Tick(0.016);
    EXPECT_EQ(journal_.Of("b.Update"), Lines{}) << "b was marked before its turn";
    EXPECT_EQ(journal_.Of("a.LateUpdate"), Lines{});
    EXPECT_EQ(journal_.Of("x.OnDestroy").size(), 1u) << "destroyed from another OnDestroy, same frame";
    EXPECT_EQ(world_.ObjectCount(), 0u);
    // One more frame over the emptied world, to show that it does not trip over leftovers of the
    // destroyed objects.
    world_.Tick(0.016);
}

TEST_F(LifecycleTest, ComponentDestroyRemovesOnlyThatComponent) {
    GameObject& go = world_.CreateObject("go");
    Probe& a = Add(go, "a");
    Add(go, "b");
    world_.Tick(0.016);
    // The overload for a component marks just that component; the object and b stay. The reference
    // a must not be used after the next Tick.
    world_.Destroy(a);
    journal_.Clear();
    world_.Tick(0.016);
    EXPECT_EQ(journal_.Of("a.Update"), Lines{}) << "a marked component gets no more updates";
    EXPECT_EQ(journal_.Of("a.OnDestroy").size(), 1u);
    EXPECT_EQ(go.GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(go.GetComponent<Probe>()->name(), "b");
}

TEST_F(LifecycleTest, OldIdsAndHandlesNeverResolveToANewObjectInTheSameSlot) {
    GameObject& old = world_.CreateObject("old");
    Probe& oldProbe = Add(old, "old");
    ObjectId oldId = old.id();
    // A handle made while the probe is alive; it must turn null by itself once the probe is gone,
    // although nobody resets it.
    Handle<Probe> oldHandle(&oldProbe);
    ComponentId oldComponent = oldProbe.id();
    world_.Destroy(old);
    world_.Tick(0.016);
    GameObject& fresh = world_.CreateObject("fresh");
    Probe& freshProbe = Add(fresh, "fresh");
    // Both ids share the index, so something besides the index has to tell them apart. Without
    // that, oldId would resolve to fresh.
    EXPECT_EQ(fresh.id().index, oldId.index) << "the slot is reused";
    EXPECT_NE(fresh.id(), oldId);
    EXPECT_EQ(world_.Resolve(oldId), nullptr);
    EXPECT_EQ(oldHandle.Get(), nullptr);
    EXPECT_FALSE(oldHandle);
    EXPECT_EQ(world_.Resolve(oldComponent), nullptr);
    EXPECT_EQ(Handle<Probe>(&freshProbe).Get(), &freshProbe);
    // A default id and an index beyond the used slots give null instead of reading out of range.
    EXPECT_EQ(world_.Resolve(ObjectId{}), nullptr);
    EXPECT_EQ(world_.Resolve(ObjectId{999, 1}), nullptr);
}

// A second component type with no behaviour, so lookups can be checked for keeping types apart.
class Marker : public Component {};

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject& hidden = world_.CreateObject("hidden");
    hidden.SetActive(false);
    Marker& inHidden = hidden.AddComponent<Marker>();
    EXPECT_EQ(world_.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world_.FindObjectOfType<Marker>(true), &inHidden);
    GameObject& shown = world_.CreateObject("shown");
    Marker& inShown = shown.AddComponent<Marker>();
    EXPECT_EQ(world_.FindObjectOfType<Marker>(), &inShown);
    // With the flag set, the inactive one is included, and the result follows creation order here.
    EXPECT_EQ(world_.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&inHidden, &inShown}));
    EXPECT_EQ(world_.FindObjectOfType<Probe>(), nullptr);
}

}  // namespace
}  // namespace engine
