/*
 * Presses a button the way a finger would and explains in words why that could not be done. A
 * press first checks the object, then drags the list around it until its centre shows, checks
 * again what lies under that point, taps, and counts as done only when the button's own click
 * signal fires. Dragging and tapping run game frames, which can destroy objects, so handles and
 * ids are resolved again after them. A wrong kind of object fails with kExitBadScript, a button in
 * the wrong state with kExitExpectFailed. Waiting for a new screen is a separate call, to be made
 * before the press.
 */
#include "app/script/ui_press.h"

#include <optional>
#include <vector>

#include "app/script/device.h"
#include "app/script/script_failure.h"
#include "app/script/script_host.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_gate.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/tap_reach.h"
#include "engine/ui/ui_system.h"

namespace app::script {

namespace {

// Drags that may bring a control of a list into view.
constexpr int kMaxScrollDrags = 30;
// Comfortably past the distance at which a press becomes a drag.
constexpr float kDragStartPixels = 10.0f;

glm::vec2 CentreInPixels(const engine::RectTransform& rect, const engine::Canvas& canvas) {
    auto corners = rect.CanvasCorners();
    return canvas.CanvasToScreen((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f);
}

// Climbs from the object and names the nearest inactive one: an active button under an inactive
// Panel yields the Panel's path.
std::string InactiveReason(engine::GameObject& go) {
    for (engine::Transform* t = &go.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) {
            return t == &go.transform() ? "it is inactive" : t->gameObject().Path() + " is inactive";
        }
    }
    return "inactive";
}

// Repeats measure, drag and settle until the control's centre is well inside the list's viewport.
// The search for a list starts at the parent, so a ScrollRect on the object itself does not count.
// It returns quietly when there is no list, or when the control or list disappears, so the caller
// has to check the button again afterwards.
void ScrollIntoView(Device& device, engine::GameObject& go, const std::string& label) {
    engine::World& world = device.host().world();
    engine::Transform* parent = go.transform().parent();
    auto* first = parent ? parent->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!first) return;
    engine::Handle<engine::ScrollRect> scrollHandle(first);
    engine::ObjectId target = go.id();
    auto& ui = world.Get<engine::UiSystem>();
    auto unreachable = [&] { return ScriptFailure{kExitExpectFailed, label + ": its list does not scroll it into view"}; };
    std::optional<glm::vec2> before;
    for (int drag = 0; drag <= kMaxScrollDrags; ++drag) {
        engine::GameObject* g = world.Resolve(target);
        engine::ScrollRect* scroll = scrollHandle.Get();
        if (!g || !scroll || !scroll->viewport()) return;
        auto* canvas = g->GetComponentInParent<engine::Canvas>();
        auto* rect = g->GetComponent<engine::RectTransform>();
        if (!canvas || !rect) return;
        ui.Refresh();
        glm::vec2 centre = CentreInPixels(*rect, *canvas);
        auto c = scroll->viewport()->CanvasCorners();
        // Taking the minimum and maximum over all four corners gives the box whatever order they
        // come in.
        glm::vec2 lo = canvas->CanvasToScreen(glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])));
        glm::vec2 hi = canvas->CanvasToScreen(glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3])));
        glm::vec2 viewSize = hi - lo, viewCentre = (lo + hi) * 0.5f;
        glm::vec2 margin = viewSize * 0.1f;
        // The centre must clear a tenth of the view on each side: in a view 400 pixels tall, it
        // must lie 40 to 360 above the lower edge.
        if (glm::all(glm::greaterThanEqual(centre, lo + margin)) && glm::all(glm::lessThanEqual(centre, hi - margin))) {
            return;
        }
        // Less than a pixel of movement since the last pass means the drag had no effect.
        if (before && glm::distance(*before, centre) < 1.0f) {
            // The list is at its end: a control whose centre shows can still be tapped.
            if (glm::all(glm::greaterThan(centre, lo)) && glm::all(glm::lessThan(centre, hi))) return;
            throw unreachable();
        }
        before = centre;
        // A finger drags the list so the control moves toward the middle of the view, by at
        // most most of the view's size, starting and ending inside the view.
        glm::vec2 want = viewCentre - centre;
        if (!scroll->horizontal) want.x = 0;
        if (!scroll->vertical) want.y = 0;
        // With a view 400 pixels tall and a control 1000 below its middle, the step is cut to 280:
        // the finger goes from 140 below the middle to 140 above, and later passes cover the rest.
        glm::vec2 step = glm::clamp(want, -viewSize * 0.7f, viewSize * 0.7f);
        // Too short a drag would be a tap on whatever lies under the finger.
        if (glm::length(step) < 4 * kDragStartPixels) throw unreachable();
        device.Drag(viewCentre - step * 0.5f, viewCentre + step * 0.5f, 20, 8);
        // The list comes to rest (springs back at its ends) before it is measured again.
        for (int i = 0; i < 180; ++i) {
            // Fetched anew each frame, because the list may be destroyed while it settles.
            engine::ScrollRect* s = scrollHandle.Get();
            if (!s || (!s->dragging() && glm::length(s->velocity()) < 1.0f)) break;
            device.RunFrames(1);
        }
        device.RunFrames(2);
    }
    throw unreachable();
}

}  // namespace

void PressButton(Device& device, engine::GameObject& go, const std::string& label) {
    engine::World& world = device.host().world();
    auto fail = [&](int code, const std::string& why) { return ScriptFailure{code, label + ": " + why}; };
    if (!go.activeInHierarchy()) throw fail(kExitExpectFailed, "it is not shown (" + InactiveReason(go) + ")");
    auto* button = go.GetComponent<engine::Button>();
    if (!button) throw fail(kExitBadScript, "it is not a button");
    if (!button->isActiveAndEnabled() || !button->IsInteractable()) {
        throw fail(kExitExpectFailed, "it is not interactable");
    }
    if (!go.GetComponent<engine::RectTransform>() || !go.GetComponentInParent<engine::Canvas>()) {
        throw fail(kExitBadScript, "it is on no canvas");
    }
    engine::Handle<engine::Button> handle(button);
    ScrollIntoView(device, go, label);
    // The scrolling ran frames: the button may have gone or been hidden meanwhile.
    button = handle.Get();
    if (!button || !button->gameObject().activeInHierarchy()) {
        throw fail(kExitExpectFailed, "it went away while its list was scrolled");
    }
    // From here on the object is reached through the handle's button, since the reference passed
    // in may no longer be valid after the scrolling.
    engine::GameObject& shown = button->gameObject();
    auto* rect = shown.GetComponent<engine::RectTransform>();
    auto* canvas = shown.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) throw fail(kExitBadScript, "it is on no canvas");
    // What the screen shows now, so the check below sees the frame the player sees.
    auto& ui = world.Get<engine::UiSystem>();
    ui.Refresh();
    glm::vec2 pixels = CentreInPixels(*rect, *canvas);
    glm::vec2 size = device.host().canvasPixels();
    // The upper bounds are exclusive: on a screen 540 wide, x = 540 is already outside.
    if (pixels.x < 0 || pixels.y < 0 || pixels.x >= size.x || pixels.y >= size.y) {
        throw fail(kExitExpectFailed, "its centre is off the screen");
    }
    // Used only to name what is in the way; ClickTakerAt decides whether the tap would land on
    // this button.
    engine::GameObject* top = ui.RaycastScreen(pixels).object;
    if (engine::ClickTakerAt(world, pixels) != &shown) {
        throw fail(kExitExpectFailed, top ? "it is covered by " + top->Path() : "nothing there takes a tap");
    }
    bool clicked = false;
    // Connected before the tap, because the click arrives while Tap is running its frames.
    auto listening = button->onClick.Connect([&clicked] { clicked = true; });
    device.Tap(pixels, 0);
    if (!clicked) {
        // The tap ran frames: ask the button's screen again only if the button is still there.
        engine::Button* after = handle.Get();
        // The gate is asked only after a failed tap, to choose the more helpful message.
        auto* gate = after ? after->gameObject().GetComponentInParent<engine::IClickGate>() : nullptr;
        if (gate && !gate->TakesClicks()) {
            throw fail(kExitExpectFailed, "its screen has just appeared and ignored the tap");
        }
        throw fail(kExitExpectFailed, "the tap did not click it");
    }
}

// Gives up silently after 60 frames, or at once if the object is gone or has no gate, so returning
// does not prove that clicks are taken.
void WaitUntilItTakesClicks(Device& device, engine::GameObject& go) {
    engine::World& world = device.host().world();
    const engine::ObjectId id = go.id();
    for (int frame = 0; frame < 60; ++frame) {
        engine::GameObject* g = world.Resolve(id);
        auto* gate = g ? g->GetComponentInParent<engine::IClickGate>() : nullptr;
        if (!gate || gate->TakesClicks()) return;
        device.RunFrames(1);
    }
}

// Looks up ever longer prefixes of the path and stops at the first that fails. For
// "Canvas/Menu/Play" with no Menu, it reports that Canvas holds its actual children; if even
// Canvas is missing, it lists the scene's roots.
std::string DescribeMissingObject(engine::World& world, const std::string& path) {
    std::string found;
    engine::GameObject* at = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string prefix = path.substr(0, slash == std::string::npos ? path.size() : slash);
        engine::GameObject* next = world.FindByPath(prefix);
        if (!next) break;
        at = next;
        found = prefix;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<std::string> names;
    if (at) {
        for (engine::Transform* child : at->transform().children()) names.push_back(child->gameObject().name());
    } else {
        for (engine::GameObject* root : world.Roots()) names.push_back(root->name());
    }
    std::string list;
    // Long lists are cut: 20 children give 16 names followed by an ellipsis.
    for (size_t i = 0; i < names.size() && i < 16; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 16) list += ", ...";
    if (list.empty()) list = "nothing";
    return "no such object; " + (at ? found + " holds " : std::string("the scene's roots are ")) + list;
}

}  // namespace app::script
