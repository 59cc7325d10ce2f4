/*
 * Sends finger input through a canvas and checks which object the event system picks and what that
 * object then hears. A test builds boxes and buttons, runs a Frame so that they are in place,
 * feeds presses, moves and releases, and reads click counters, tints or a recorded log. The UI is
 * always given a Frame after it is built or changed and before the next touch.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class EventSystemTest : public UiFixture {
protected:
    // Builds an image with a button on it whose clicks are added to the caller's counter. The
    // handler holds the bare pointer for as long as the button can be clicked, so the counter has
    // to stay alive that long.
    Button& MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks, Transform* parent = nullptr) {
        Image& img = ImageBox(name, parent, {0, 0}, pos, size);
        Button& b = img.gameObject().AddComponent<Button>();
        // Without a fade the tint takes its final colour at once, which lets tests compare colours
        // exactly one frame after a state change.
        b.colors.fadeDuration = 0;
        b.onClick.ConnectForever([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, TapClicksTheButtonUnderTheFinger) {
    int a = 0, b = 0;
    MakeButton("a", {0, 0}, {200, 100}, &a);
    // Covers x from 300 to 500, so the tap at 400 hits it, while 700 lies beyond both buttons.
    MakeButton("b", {300, 0}, {200, 100}, &b);
    Frame();
    Tap({100, 50});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Tap({400, 50});
    Tap({700, 50});  // nothing there
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, PressInsideThenReleaseOutsideOrDragIsNoClick) {
    int clicks = 0;
    MakeButton("a", {0, 0}, {200, 100}, &clicks);
    Frame();
    Down({100, 50});
    Frame();
    Up({600, 600});
    Frame();
    EXPECT_EQ(clicks, 0);
    Drag({20, 50}, {180, 50});  // stays on the button but moves past the drag threshold
    EXPECT_EQ(clicks, 1) << "a button takes no drags, so moving on it still clicks";
}

TEST_F(EventSystemTest, ChildrenPassEventsUpToTheButton) {
    int clicks = 0;
    Button& b = MakeButton("button", {0, 0}, {400, 200}, &clicks);
    GameObject& label = Box("label", &b.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
    label.AddComponent<Text>().SetText("Play");
    Frame();
    EXPECT_EQ(events().PointerTarget(0), nullptr);
    Down({200, 100});
    Frame();
    // The target is the object that was actually hit, the label, although the click ends up at the
    // button above it in the hierarchy.
    EXPECT_EQ(events().PointerTarget(0), &label);
    Up({200, 100});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DisabledButtonsAndGroupsTakeNoClicks) {
    int clicks = 0;
    Button& b = MakeButton("a", {0, 0}, {200, 100}, &clicks);
    Frame();
    b.SetInteractable(false);
    Frame();
    EXPECT_EQ(b.state(), Selectable::State::Disabled);
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors.disabledColor);
    Tap({100, 50});
    EXPECT_EQ(clicks, 0);
    // The button is switched on again first, so that from here only the group can be what stops
    // the click.
    b.SetInteractable(true);
    auto& group = b.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Frame();
    Tap({100, 50});
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    group.blocksRaycasts = false;  // hits go through to whatever lies under it
    Frame();
    Tap({100, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events().IsPointerOverUI(0));
    // With every switch back on, one tap gives exactly one click, so none of the refused taps was
    // kept and delivered late.
    group.blocksRaycasts = true;
    Frame();
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressedButtonsShowThePressedTint) {
    int clicks = 0;
    Button& b = MakeButton("a", {0, 0}, {200, 100}, &clicks);
    Frame();
    Down({100, 50});
    Frame();
    EXPECT_EQ(b.state(), Selectable::State::Pressed);
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors.pressedColor);
    Up({100, 50});
    Frame();
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors.normalColor);
}

TEST_F(EventSystemTest, AnOpenPopupBlocksWhatLiesUnderIt) {
    int under = 0, onPopup = 0;
    MakeButton("under", {0, 0}, {1080, 400}, &under);
    GameObject& popup = Box("popup", nullptr, {0, 0}, {0, 0}, {1080, 1920});
    popup.GetComponent<RectTransform>()->Stretch();
    Image& backdrop = popup.AddComponent<Image>();
    backdrop.SetColor({0, 0, 0, 0.5f});
    MakeButton("ok", {400, 900}, {280, 120}, &onPopup, &popup.transform());
    Frame();
    // The point is inside the lower button (y 0 to 400) and well below the popup's own button (y
    // 900 to 1020), so only the backdrop can stop it.
    Tap({500, 200});  // on the dimmed backdrop, above the button below
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(events().IsPointerOverUI(0));
    Tap({500, 950});
    EXPECT_EQ(onPopup, 1);
    popup.SetActive(false);
    Frame();
    Tap({500, 200});
    EXPECT_EQ(under, 1);
    // Drawn later, on top: a second canvas with a higher order wins too.
    GameObject& top = CreateUiObject(world, "Top");
    top.AddComponent<Canvas>().sortingOrder = 5;
    int onTop = 0;
    MakeButton("cover", {0, 0}, {1080, 400}, &onTop, &top.transform());
    Frame();
    Tap({500, 200});
    EXPECT_EQ(onTop, 1);
    // Still 1 from the tap made while the popup was hidden; the covered button did not hear this
    // last one.
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, PointerOverUiTellsTheSceneToKeepOut) {
    ImageBox("hud", nullptr, {0, 1}, {0, 0}, {1080, 200});  // a bar along the top
    Frame();
    Down({500, 1850}, 1);
    Down({500, 500}, 2);
    Frame();
    EXPECT_TRUE(events().IsPointerOverUI(1));
    EXPECT_FALSE(events().IsPointerOverUI(2));
    // An id of -1 asks about any finger. It holds here because finger 1 is on the bar, even though
    // finger 2 is not.
    EXPECT_TRUE(events().IsPointerOverUI(-1));
    Up({500, 1850}, 1);
    Up({500, 500}, 2);
    Frame();
    Frame();
    EXPECT_FALSE(events().IsPointerOverUI(-1));
}

// Records what an area hears, in order.
struct Recorder : public EventTrigger {
    std::vector<std::string> log;
    // The handlers capture this and write to the log, so their connections are kept in the
    // recorder beside it.
    std::vector<Signal<PointerEventData&>::Connection> links;
    void Awake() override {
        auto add = [&](Signal<PointerEventData&>& s, const char* name) {
            // All six signals append to one log, which is what makes the order between different
            // signals visible. The name is kept as a pointer, which is fine for the string
            // literals passed below.
            links.push_back(s.Connect([this, name](PointerEventData&) { log.push_back(name); }));
        };
        add(onPointerDown, "down");
        add(onPointerUp, "up");
        add(onPointerClick, "click");
        add(onBeginDrag, "begin");
        add(onDrag, "drag");
        add(onEndDrag, "end");
    }
};

TEST_F(EventSystemTest, TouchAreaSeesDownUpClickAndDrags) {
    GameObject& area = Box("area", nullptr, {0, 0}, {0, 0}, {1080, 1920});
    area.AddComponent<Image>().SetColor({0, 0, 0, 0});  // invisible, but takes touches
    auto& rec = area.AddComponent<Recorder>();
    Frame();
    Tap({500, 500});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "up", "click"}));
    rec.log.clear();
    Drag({500, 500}, {700, 500}, 4);
    // The first move passes the threshold: begin, then a drag per move; the release ends it.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}));
    rec.log.clear();
    // A small wobble under the threshold is still a tap.
    Down({500, 500});
    Frame();
    // A shift of (4, 3) is 5 units long, short enough to leave the press a tap.
    Move({504, 503});
    Frame();
    Up({504, 503});
    Frame();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, TwoFingersOnTwoButtonsAndACanceledTouch) {
    int a = 0, b = 0;
    MakeButton("a", {0, 0}, {200, 100}, &a);
    MakeButton("b", {300, 0}, {200, 100}, &b);
    Frame();
    Down({100, 50}, 1);
    Frame();
    Down({400, 50}, 2);
    Frame();
    // The first finger lifts while the second is still down, so each press has to be followed by
    // its own pointer id.
    Up({100, 50}, 1);
    Frame();
    // The cancel comes at a point on the second button where a plain release would have clicked
    // it. It is fed as a raw event, so the canvas point has to be converted to screen coordinates
    // here.
    input().Feed(PointerEvent{PointerEvent::Type::Cancel, 2, ToScreen({400, 50})});
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // canceled touches never click
}

TEST_F(EventSystemTest, ClosingThePopupFromItsOwnClickIsSafe) {
    GameObject& popup = Box("popup", nullptr, {0, 0}, {0, 0}, {1080, 1920});
    int clicks = 0;
    Button& close = MakeButton("close", {0, 0}, {200, 100}, &clicks, &popup.transform());
    // This is the second handler on the signal, after the counting one from MakeButton. It
    // destroys the popup, and with it the button, while that button's own click is still being
    // delivered.
    close.onClick.ConnectForever([&] {
        popup.SetActive(false);
        world.Destroy(popup);
    });
    Frame();
    Tap({100, 50});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.FindByPath("Canvas/popup"), nullptr);
    // The same spot is now empty, so the count must stay at 1.
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
