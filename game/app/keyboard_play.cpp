/*
 * Turns keys into the taps, turns and wheel steps a player could make by hand. Update reads the
 * keys each frame: digits go to SelectBucket, R, F, P and Space to PressFirstClickable, Escape to
 * BackButton, and the held keys to Turn and Zoom. Buttons are pressed only where a tap would get
 * through, so a popup that covers the game blocks their keys too. Zoom keeps its repeat timing in
 * two fields between frames.
 */
#include "game/app/keyboard_play.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/tap_reach.h"
#include "game/app/tap_targets.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

namespace {

// Looked up by path at each press: if these objects are renamed or moved, their keys stop working
// without an error.
constexpr const char* kPlayGroup = "Canvas/UIGamePlay/GroupUIPlay";
constexpr const char* kPausePanel = "Canvas/UIGamePlay/PausePanel";

// The ways back, best first: a popup's close, the pause panel's resume, a screen's back, the
// won model's home.
// The reward popup's continue is its way back: it pays the base reward and leaves.
constexpr std::array<std::string_view, 5> kBackNames = {"BtnClose", "BtnResume", "BtnContinue", "BtnBack", "BtnHome"};

// GetKeyDown reports the press itself and GetKey the whole time a key is held, so one-off actions
// use this helper, and turning and zooming use the next.
bool AnyKeyDown(const engine::Input& input, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (input.GetKeyDown(k)) return true;
    return false;
}

bool AnyKeyHeld(const engine::Input& input, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (input.GetKey(k)) return true;
    return false;
}

// Shown buttons under `root` named `name`, in drawing order (later ones are on top).
void CollectButtons(engine::Transform& root, std::string_view name, std::vector<engine::Button*>& out) {
    engine::GameObject& go = root.gameObject();
    // A hidden object hides its whole subtree, so the walk stops here.
    if (!go.activeSelf()) return;
    if (go.name() == name)
        if (auto* b = go.GetComponent<engine::Button>()) out.push_back(b);
    for (engine::Transform* child : root.children()) CollectButtons(*child, name, out);
}

std::vector<engine::Button*> ShownButtons(engine::World& world, std::string_view name) {
    std::vector<engine::Button*> out;
    for (engine::GameObject* root : world.Roots()) CollectButtons(root->transform(), name, out);
    return out;
}

}  // namespace

const char* KeyboardPlayHelp() {
    return "Keys: 1-9 pick a colour, arrows or W A S D turn, + and - zoom, R resets the view, "
           "F auto-fill, Space or P pause, Esc back, F11 full screen.";
}

engine::Button* KeyboardPlay::BackButton() {
    for (std::string_view name : kBackNames) {
        std::vector<engine::Button*> found = ShownButtons(world(), name);
        // Searched from the back, so of several buttons with the same name the topmost one that
        // can be tapped wins.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            if (engine::TapWouldClick(world(), **it)) return *it;
    }
    return nullptr;
}

// Tries the names in the order given and presses the first button a tap would reach. False means
// that nothing was pressed, which lets the caller try another place.
bool KeyboardPlay::PressFirstClickable(const std::string& under, std::initializer_list<const char*> names) {
    engine::GameObject* root = world().FindByPath(under);
    if (!root) return false;
    for (const char* name : names) {
        std::vector<engine::Button*> found;
        CollectButtons(root->transform(), name, found);
        for (engine::Button* b : found)
            if (engine::TapWouldClick(world(), *b)) return b->Press();
    }
    return false;
}

// The bucket at this place in the bar (0: the first shown). A bucket scrolled out of the
// strip still counts when the strip itself can be tapped; the strip then scrolls to it.
bool KeyboardPlay::SelectBucket(int position) {
    ColorBucketController* bar = bucketBar.Get();
    if (!bar) return false;
    std::vector<ItemColorBucket*> shown;
    for (const auto& h : bar->ColorBucket)
        if (ItemColorBucket* b = h.Get(); b && b->gameObject().activeInHierarchy()) shown.push_back(b);
    // The list's own order may differ from the bar's, so the position is counted by place among
    // siblings.
    std::sort(shown.begin(), shown.end(), [](const ItemColorBucket* a, const ItemColorBucket* b) {
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
    if (position >= int(shown.size())) return false;
    engine::Button* button = shown[size_t(position)]->btnOnClick.Get();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    engine::GameObject& go = button->gameObject();
    std::optional<glm::vec2> centre = engine::ScreenCentre(go);
    auto* scroll = go.GetComponentInParent<engine::ScrollRect>();
    engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    std::optional<glm::vec2> viewCentre = viewport ? engine::ScreenCentre(viewport->gameObject()) : std::nullopt;
    if (!centre) return false;
    // If a tap at the bucket's centre would land on something else, the bucket is taken as
    // scrolled out and the middle of the strip is tested instead.
    const bool outside = viewCentre && engine::ClickTakerAt(world(), *centre) != &go;
    // Out of the strip's view: what matters is that the strip is not covered.
    engine::GameObject* taker = engine::ClickTakerAt(world(), outside ? *viewCentre : *centre);
    // Whatever takes the tap must belong to the bar; with a popup over it, the key does nothing.
    if (!taker || !taker->transform().IsChildOf(bar->transform())) return false;
    if (!button->Press()) return false;
    // Scrolls in proportion to the place: the third of five gives 2 / 4 = 0.5. A single bucket is
    // left out, as it would divide by zero.
    if (outside && shown.size() > 1) scroll->SetHorizontalNormalizedPosition(float(position) / float(shown.size() - 1));
    return true;
}

void KeyboardPlay::Turn() {
    const engine::Input& input = world().Get<engine::Input>();
    glm::vec2 dir{0.0f};
    // Opposite keys cancel out; two directions together turn on both axes at full speed.
    if (AnyKeyHeld(input, {"Left", "A"})) dir.x -= 1;
    if (AnyKeyHeld(input, {"Right", "D"})) dir.x += 1;
    if (AnyKeyHeld(input, {"Up", "W"})) dir.y += 1;
    if (AnyKeyHeld(input, {"Down", "S"})) dir.y -= 1;
    RotateWithMouse* r = rotate.Get();
    if (dir == glm::vec2(0.0f) || !r) return;
    // Where a finger on the middle of the screen would turn the model.
    if (!PointReachesModel(world(), input.screenSize() * 0.5f)) return;
    // Degrees for this frame, so the speed doesn't depend on the frame rate; the division below
    // turns them into the axis units TurnStep takes.
    const float degrees = kTurnDegreesPerSecond * clock().unscaledDeltaTime();
    r->TurnStep(dir * (degrees / RotateWithMouse::kDegreesPerAxisUnit), 1);
}

void KeyboardPlay::Zoom() {
    engine::Input& input = world().Get<engine::Input>();
    const bool in = AnyKeyHeld(input, {"=", "+", "Keypad +"});
    const bool out = AnyKeyHeld(input, {"-", "Keypad -"});
    // Neither key or both: the timers go back to 0, so the next press steps at once.
    if (in == out) {
        zoomHeldFor_ = 0;
        nextZoomStep_ = 0;
        return;
    }
    // The first frame steps at once (0 >= 0), the second step waits for kRepeatDelaySeconds, and
    // later ones follow about every kRepeatIntervalSeconds, with at most one per frame.
    const bool step = zoomHeldFor_ >= nextZoomStep_;
    if (step) nextZoomStep_ = zoomHeldFor_ > 0 ? zoomHeldFor_ + kRepeatIntervalSeconds : kRepeatDelaySeconds;
    zoomHeldFor_ += clock().unscaledDeltaTime();
    // The wheel's own way in, at the middle of the screen: the game sees a wheel step.
    if (step) input.Feed(engine::WheelEvent{in ? 1.0f : -1.0f, input.screenSize() * 0.5f});
}

void KeyboardPlay::Update() {
    const engine::Input& input = world().Get<engine::Input>();
    static constexpr std::array<const char*, 9> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static constexpr std::array<const char*, 9> kPadDigits = {"Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5",
                                                              "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
    for (size_t i = 0; i < kDigits.size(); ++i)
        if (AnyKeyDown(input, {kDigits[i], kPadDigits[i]})) SelectBucket(int(i));
    if (input.GetKeyDown("R")) PressFirstClickable(kPlayGroup, {"BtnScale"});
    if (input.GetKeyDown("F")) PressFirstClickable(kPlayGroup, {"BtnAutoFillTestOn", "BtnAutoFillTestOff"});
    // Pause is tried first and resume only when it wasn't pressed, so one key press never does
    // both.
    if (AnyKeyDown(input, {"Space", "P"}) && !PressFirstClickable(kPlayGroup, {"BtnPause"}))
        PressFirstClickable(kPausePanel, {"BtnResume"});
    if (input.GetKeyDown("Escape"))
        if (engine::Button* back = BackButton()) back->Press();
    Turn();
    Zoom();
}

}  // namespace game
