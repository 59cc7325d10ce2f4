#include "app/script/script_runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/script/store_dump.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/network_reachability.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"

namespace app::script {

namespace {

// Single-finger gestures use the primary pointer; a pinch adds two fingers of its own.
constexpr int kPrimaryPointer = 0;
constexpr int kPinchFingerA = 1;
constexpr int kPinchFingerB = 2;
constexpr double kStep = 1.0 / 60.0;
// Comfortably past the distance at which a press becomes a drag.
constexpr float kDragStartPixels = 10.0f;
// The touch ray of the game reaches this far.
constexpr float kTapRayLength = 100.0f;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Written next to the target and renamed over it, so a reader never sees half a dump.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + file.string();
            out.close();
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Where the path leaves the scene, and what is there instead.
std::string MissingObject(engine::World& world, const std::string& path) {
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
    for (size_t i = 0; i < names.size() && i < 16; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 16) list += ", ...";
    if (list.empty()) list = "nothing";
    return "no such object; " + (at ? found + " holds " : std::string("the scene's roots are ")) + list;
}

glm::vec2 CentreInPixels(const engine::RectTransform& rect, const engine::Canvas& canvas) {
    auto corners = rect.CanvasCorners();
    return canvas.CanvasToScreen((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f);
}

std::string InactiveReason(engine::GameObject& go) {
    for (engine::Transform* t = &go.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) {
            return t == &go.transform() ? "it is inactive" : t->gameObject().Path() + " is inactive";
        }
    }
    return "inactive";
}

}  // namespace

RunOutcome ScriptRunner::Run(const Script& script) {
    for (const Command& command : script) {
        if (host_.world().quitRequested()) {
            return {kExitFailure, command.line,
                    "the game quit before this line; the rest of the script did not run"};
        }
        try {
            Execute(command);
        } catch (const Failure& f) {
            return {f.exitCode, command.line, f.message};
        }
        if (std::holds_alternative<Quit>(command.action)) break;
    }
    return {};
}

void ScriptRunner::Execute(const Command& command) {
    std::visit(Overloaded{
                   [&](const Wait& c) { RunFrames(FramesFor(c.seconds)); },
                   [&](const struct Frames& c) { RunFrames(c.count); },
                   [&](const Tap& c) { DoTap(c.at, 0); },
                   [&](const Hold& c) { DoTap(c.at, c.seconds); },
                   [&](const Drag& c) { DoDrag(c.from, c.to, c.seconds); },
                   [&](const Pinch& c) { DoPinch(c.scale, c.seconds); },
                   [&](const Press& c) { DoPress(c.path); },
                   [&](const TapMarble&) { DoTapMarble(); },
                   [&](const Open& c) { DoOpen(c); },
                   [&](const Key& c) { DoKey(c.name); },
                   [&](const Focus& c) {
                       hasFocus_ = c.on;
                       host_.world().SendApplicationFocus(c.on);
                   },
                   [&](const Pause& c) {
                       paused_ = c.on;
                       host_.world().SendApplicationPause(c.on);
                   },
                   [&](const ClockAdvance& c) {
                       host_.world().wallClock().Advance(std::chrono::seconds(c.seconds));
                   },
                   [&](const Network& c) {
                       host_.world().Get<engine::NetworkReachability>().SetReachability(
                           c.on ? engine::Reachability::ReachableViaLocalAreaNetwork
                                : engine::Reachability::NotReachable);
                   },
                   [&](const struct Dump& c) { DoDump(c.file); },
                   [&](const struct Screenshot& c) { DoScreenshot(c.file); },
                   [&](const Expect& c) { DoExpect(c); },
                   [&](const Quit&) {},
               },
               command.action);
}

int64_t ScriptRunner::FramesFor(double seconds) { return int64_t(std::llround(seconds / kStep)); }

void ScriptRunner::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count && !host_.world().quitRequested(); ++i) {
        host_.Frame();
        ++framesRun_;
    }
}

// The reference canvas fits the screen whole, scaled the same on both axes and centred, as
// the UI's canvases fit it; y turns from down (script) to up (input).
glm::vec2 ScriptRunner::ToPixels(glm::vec2 p) const {
    glm::vec2 size = glm::max(host_.canvasPixels(), glm::vec2(1.0f));
    float scale = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
    glm::vec2 offset = (size - glm::vec2(kReferenceWidth, kReferenceHeight) * scale) * 0.5f;
    return offset + glm::vec2(p.x, kReferenceHeight - p.y) * scale;
}

glm::vec2 ScriptRunner::ToCanvas(glm::vec2 px) const {
    glm::vec2 size = glm::max(host_.canvasPixels(), glm::vec2(1.0f));
    float scale = std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
    glm::vec2 offset = (size - glm::vec2(kReferenceWidth, kReferenceHeight) * scale) * 0.5f;
    glm::vec2 c = (px - offset) / scale;
    return {c.x, kReferenceHeight - c.y};
}

void ScriptRunner::Pointer(engine::PointerEvent::Type type, int id, glm::vec2 canvasPoint) {
    PointerAtPixels(type, id, ToPixels(canvasPoint));
}

void ScriptRunner::PointerAtPixels(engine::PointerEvent::Type type, int id, glm::vec2 pixels) {
    engine::PointerEvent e;
    e.type = type;
    e.id = id;
    e.position = pixels;
    host_.Feed(e);
}

void ScriptRunner::DoTap(glm::vec2 at, double holdSeconds) { DoTapAtPixels(ToPixels(at), holdSeconds); }

void ScriptRunner::DoTapAtPixels(glm::vec2 pixels, double holdSeconds) {
    using Type = engine::PointerEvent::Type;
    PointerAtPixels(Type::Down, kPrimaryPointer, pixels);
    RunFrames(std::max<int64_t>(1, FramesFor(holdSeconds)));
    PointerAtPixels(Type::Up, kPrimaryPointer, pixels);
    RunFrames(1);
}

void ScriptRunner::DoDrag(glm::vec2 from, glm::vec2 to, double seconds) {
    using Type = engine::PointerEvent::Type;
    Pointer(Type::Down, kPrimaryPointer, from);
    RunFrames(1);
    int64_t steps = std::max<int64_t>(1, FramesFor(seconds));
    for (int64_t i = 1; i <= steps; ++i) {
        Pointer(Type::Move, kPrimaryPointer, from + (to - from) * float(double(i) / double(steps)));
        RunFrames(1);
    }
    Pointer(Type::Up, kPrimaryPointer, to);
    RunFrames(1);
}

void ScriptRunner::DoPinch(double scale, double seconds) {
    using Type = engine::PointerEvent::Type;
    // Two fingers on a horizontal line through the middle of the canvas, the wider span
    // being kPinchMaxSpan, so both stay on the screen for any allowed scale.
    const glm::vec2 centre{540.0f, 960.0f};
    float startSpan = scale >= 1 ? float(kPinchMaxSpan / scale) : kPinchMaxSpan;
    float endSpan = float(startSpan * scale);
    auto place = [&](float span, float side) { return centre + glm::vec2(side * span * 0.5f, 0.0f); };
    Pointer(Type::Down, kPinchFingerA, place(startSpan, -1));
    Pointer(Type::Down, kPinchFingerB, place(startSpan, 1));
    RunFrames(1);
    int64_t steps = std::max<int64_t>(1, FramesFor(seconds));
    for (int64_t i = 1; i <= steps; ++i) {
        float span = startSpan + (endSpan - startSpan) * float(double(i) / double(steps));
        Pointer(Type::Move, kPinchFingerA, place(span, -1));
        Pointer(Type::Move, kPinchFingerB, place(span, 1));
        RunFrames(1);
    }
    Pointer(Type::Up, kPinchFingerA, place(endSpan, -1));
    Pointer(Type::Up, kPinchFingerB, place(endSpan, 1));
    RunFrames(1);
}

void ScriptRunner::DoKey(const std::string& name) {
    host_.Feed(engine::KeyEvent{name, true});
    RunFrames(1);
    host_.Feed(engine::KeyEvent{name, false});
    RunFrames(1);
}

void ScriptRunner::DoTapMarble() {
    auto targets = host_.TapMarbleTargets();
    if (targets.empty()) {
        throw Failure{kExitExpectFailed, "tap_marble: no uncoloured marble of the selected colour"};
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw Failure{kExitExpectFailed, "tap_marble: no camera shows the model"};
    auto& physics = host_.world().Get<engine::Physics>();
    int mask = host_.TapMarbleLayerMask();
    int covered = 0;
    for (const MarbleTarget& target : targets) {
        glm::vec3 screen = camera->WorldToScreenPoint(target.worldPosition);
        if (screen.z <= camera->nearClipPlane) continue;
        if (screen.x < 0 || screen.y < 0 || screen.x >= float(camera->pixelWidth()) ||
            screen.y >= float(camera->pixelHeight())) {
            continue;
        }
        glm::vec2 point{screen.x, screen.y};
        auto hit = physics.Raycast(camera->ScreenPointToRay(point), kTapRayLength, mask);
        // Another marble in front, or something else in the way: not this one.
        if (!hit || hit->object != target.object || host_.MarbleIdFromHit(*hit) != target.marbleId) continue;
        // The camera draws into the whole canvas, so its pixels are the input's pixels.
        glm::vec2 size = host_.canvasPixels();
        point *= size / glm::vec2(float(camera->pixelWidth()), float(camera->pixelHeight()));
        // A button over the marble would take the finger.
        if (!host_.TapReachesModel(point)) {
            ++covered;
            continue;
        }
        DoTapAtPixels(point, 0);
        return;
    }
    std::string why = std::to_string(targets.size()) + " uncoloured marbles of the selected colour, none visible";
    if (covered > 0) why += " (" + std::to_string(covered) + " behind the interface)";
    throw Failure{kExitExpectFailed, "tap_marble: " + why};
}

void ScriptRunner::DoOpen(const Open& open) {
    const std::string name = open.category + "/" + open.model;
    // A model being played is left first, as a player goes back to the list to pick one.
    if (engine::GameObject* back = host_.world().Resolve(host_.LeaveModelButton())) {
        PressObject(*back, "open " + name + ": the back button");
    }
    for (int taps = 0; taps <= kMaxOpenTaps; ++taps) {
        OpenStep step = host_.NextOpenStep(open.category, open.model);
        switch (step.kind) {
            case OpenStep::Kind::Opened: return;
            case OpenStep::Kind::UnknownModel: throw Failure{kExitBadScript, "open " + name + ": " + step.what};
            case OpenStep::Kind::Refused: throw Failure{kExitExpectFailed, "open " + name + ": " + step.what};
            case OpenStep::Kind::Tap: break;
        }
        engine::GameObject* button = host_.world().Resolve(step.button);
        if (!button) throw Failure{kExitExpectFailed, "open " + name + ": " + step.what + " is gone"};
        PressObject(*button, "open " + name + ": " + step.what);
        // Let the screens change before asking what to tap next.
        for (int i = 0; i < kSettleFrames; ++i) {
            OpenStep next = host_.NextOpenStep(open.category, open.model);
            if (next.kind != step.kind || next.button != step.button) break;
            RunFrames(1);
        }
    }
    throw Failure{kExitExpectFailed, "open " + name + ": still not open after " + std::to_string(kMaxOpenTaps) + " taps"};
}

void ScriptRunner::DoPress(const std::string& path) {
    engine::World& world = host_.world();
    engine::GameObject* go = world.FindByPath(path);
    if (!go) throw Failure{kExitBadScript, "press " + path + ": " + MissingObject(world, path)};
    PressObject(*go, "press " + path);
}

void ScriptRunner::PressObject(engine::GameObject& go, const std::string& label) {
    engine::World& world = host_.world();
    auto fail = [&](int code, const std::string& why) { return Failure{code, label + ": " + why}; };
    if (!go.activeInHierarchy()) throw fail(kExitExpectFailed, "it is not shown (" + InactiveReason(go) + ")");
    auto* button = go.GetComponent<engine::Button>();
    if (!button) throw fail(kExitBadScript, "it is not a button");
    if (!button->isActiveAndEnabled() || !button->IsInteractable()) {
        throw fail(kExitExpectFailed, "it is not interactable");
    }
    auto* rect = go.GetComponent<engine::RectTransform>();
    auto* canvas = go.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) throw fail(kExitBadScript, "it is on no canvas");
    engine::Handle<engine::Button> handle(button);
    ScrollIntoView(go, label);
    if (!handle) throw fail(kExitExpectFailed, "it went away while its list was scrolled");
    // What the screen shows now, so the check below sees the frame the player sees.
    auto& ui = world.Get<engine::UiSystem>();
    ui.Refresh();
    glm::vec2 pixels = CentreInPixels(*rect, *canvas);
    glm::vec2 size = host_.canvasPixels();
    if (pixels.x < 0 || pixels.y < 0 || pixels.x >= size.x || pixels.y >= size.y) {
        throw fail(kExitExpectFailed, "its centre is off the screen");
    }
    engine::GameObject* top = ui.RaycastScreen(pixels).object;
    engine::GameObject* taker = top ? engine::EventSystem::FindHandler<engine::IPointerClickHandler>(top) : nullptr;
    if (taker != &go) {
        throw fail(kExitExpectFailed, top ? "it is covered by " + top->Path() : "nothing there takes a tap");
    }
    bool clicked = false;
    auto listening = button->onClick.Connect([&clicked] { clicked = true; });
    DoTapAtPixels(pixels, 0);
    if (!clicked) throw fail(kExitExpectFailed, "the tap did not click it");
}

void ScriptRunner::ScrollIntoView(engine::GameObject& go, const std::string& label) {
    engine::Transform* parent = go.transform().parent();
    auto* scroll = parent ? parent->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!scroll) return;
    engine::Handle<engine::ScrollRect> scrollHandle(scroll);
    engine::ObjectId target = go.id();
    auto& ui = host_.world().Get<engine::UiSystem>();
    std::optional<glm::vec2> before;
    for (int drag = 0; drag <= kMaxScrollDrags; ++drag) {
        engine::GameObject* g = host_.world().Resolve(target);
        scroll = scrollHandle.Get();
        if (!g || !scroll || !scroll->viewport()) return;
        auto* canvas = g->GetComponentInParent<engine::Canvas>();
        auto* rect = g->GetComponent<engine::RectTransform>();
        if (!canvas || !rect) return;
        ui.Refresh();
        glm::vec2 centre = CentreInPixels(*rect, *canvas);
        auto corners = scroll->viewport()->CanvasCorners();
        glm::vec2 lo = canvas->CanvasToScreen(glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3])));
        glm::vec2 hi = canvas->CanvasToScreen(glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3])));
        glm::vec2 viewSize = hi - lo, viewCentre = (lo + hi) * 0.5f;
        glm::vec2 margin = viewSize * 0.1f;
        bool inside = centre.x >= lo.x + margin.x && centre.x <= hi.x - margin.x && centre.y >= lo.y + margin.y &&
                      centre.y <= hi.y - margin.y;
        if (inside) return;
        if (before && glm::distance(*before, centre) < 1.0f) {
            // The list is at its end: a control whose centre shows can still be tapped.
            bool shows = centre.x > lo.x && centre.x < hi.x && centre.y > lo.y && centre.y < hi.y;
            if (shows) return;
            throw Failure{kExitExpectFailed, label + ": its list does not scroll it into view"};
        }
        before = centre;
        // A finger drags the list so the control moves toward the middle of the view, at most
        // most of the view's size per drag, starting and ending inside the view.
        glm::vec2 want = viewCentre - centre;
        if (!scroll->horizontal) want.x = 0;
        if (!scroll->vertical) want.y = 0;
        glm::vec2 step = glm::clamp(want, -viewSize * 0.7f, viewSize * 0.7f);
        // Too short a drag would be a tap on whatever lies under the finger.
        if (glm::length(step) < 4 * kDragStartPixels) {
            throw Failure{kExitExpectFailed, label + ": its list does not scroll it into view"};
        }
        DragAtPixels(viewCentre - step * 0.5f, viewCentre + step * 0.5f, 20, 8);
        // The list comes to rest (springs back at its ends) before it is measured again.
        for (int i = 0; i < 180; ++i) {
            engine::ScrollRect* s = scrollHandle.Get();
            if (!s || (!s->dragging() && glm::length(s->velocity()) < 1.0f)) break;
            RunFrames(1);
        }
        RunFrames(2);
    }
    throw Failure{kExitExpectFailed, label + ": its list does not scroll it into view"};
}

void ScriptRunner::DragAtPixels(glm::vec2 from, glm::vec2 to, int64_t frames, int64_t stillFrames) {
    using Type = engine::PointerEvent::Type;
    PointerAtPixels(Type::Down, kPrimaryPointer, from);
    RunFrames(1);
    for (int64_t i = 1; i <= frames; ++i) {
        PointerAtPixels(Type::Move, kPrimaryPointer, from + (to - from) * float(double(i) / double(frames)));
        RunFrames(1);
    }
    RunFrames(stillFrames);
    PointerAtPixels(Type::Up, kPrimaryPointer, to);
    RunFrames(1);
}

nlohmann::ordered_json ScriptRunner::Dump() {
    engine::World& world = host_.world();
    nlohmann::ordered_json out;
    out["frame"] = framesRun_;
    out["time"] = world.clock().time();
    out["timeScale"] = world.clock().timeScale();
    out["wallClock"] = world.wallClock().NowUnixSeconds();
    out["focus"] = hasFocus_;
    out["paused"] = paused_;
    out["network"] = world.Get<engine::NetworkReachability>().isReachable();
    out["scene"] = world.activeScene();
    nlohmann::ordered_json game = host_.GameState();
    if (game.is_object()) {
        for (auto it = game.begin(); it != game.end(); ++it) out[it.key()] = it.value();
    }
    // Only stores the game made: asking for one here would create it.
    if (world.Has<engine::SaveStore>()) out["save"] = DumpSaveStore(world.Get<engine::SaveStore>());
    if (world.Has<engine::PrefStore>()) out["prefs"] = DumpPrefStore(world.Get<engine::PrefStore>());
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    if (log_) {
        auto lines = log_->Lines();
        size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
        for (size_t i = first; i < lines.size(); ++i) log.push_back(lines[i]);
    }
    out["log"] = std::move(log);
    return out;
}

void ScriptRunner::DoDump(const std::string& file) {
    std::string text = Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += "\n";
    std::string error;
    if (!WriteFileAtomically(file, text, error)) throw Failure{kExitFailure, "dump: " + error};
}

void ScriptRunner::DoExpect(const Expect& expect) {
    nlohmann::ordered_json dump = Dump();
    std::string error;
    auto value = FindJsonPath(dump, expect.path, &error);
    std::string wanted = expect.path.text + " " + std::string(ToString(expect.expectation.op)) + " " +
                         Abbreviate(expect.expectation.value);
    if (!value) throw Failure{kExitExpectFailed, "expected " + wanted + ", but " + error};
    auto outcome = Evaluate(*value, expect.expectation);
    if (!outcome.holds) {
        throw Failure{kExitExpectFailed, "expected " + wanted + ", found " + outcome.found};
    }
}

void ScriptRunner::DoScreenshot(const std::string& file) {
    std::string error;
    if (!host_.Screenshot(file, error)) throw Failure{kExitFailure, "screenshot: " + error};
}

}  // namespace app::script
