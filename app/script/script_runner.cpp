/*
 * Plays a parsed script against the running game, one command at a time. Run hands each command to
 * Execute, which turns it into device input or a change to the world, or calls one of the Do
 * methods. A command that cannot be carried out throws ScriptFailure, and Run turns that into an
 * outcome with the exit code and the script line. The expect and dump commands read the same
 * document, built by Dump, so a path seen in a dump file can be used in an expectation.
 */
#include "app/script/script_runner.h"

#include <chrono>
#include <ctime>

#include "app/script/store_dump.h"
#include "app/script/ui_press.h"
#include "engine/time/frame_stats_json.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/faults/fault_injector.h"
#include "engine/time/utc_text.h"
#include "engine/net/network_reachability.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/store/output_file.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"

namespace app::script {

namespace {

// The touch ray of the game reaches this far.
constexpr float kTapRayLength = 100.0f;

// Gathers several lambdas into one object whose call operator is overloaded by argument type, for
// std::visit. The deduction guide below lets it be written without naming the lambda types.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

RunOutcome ScriptRunner::Run(const Script& script) {
    for (const Command& command : script) {
        // Tested before each command, so a game that quits during the last line is not a failure,
        // while one that quits earlier is reported at the first line that could not run.
        if (host_.world().quitRequested()) {
            return {kExitFailure, command.line,
                    "the game quit before this line; the rest of the script did not run"};
        }
        try {
            Execute(command);
        } catch (const ScriptFailure& f) {
            return {f.exitCode, command.line, f.message};
        }
        if (std::holds_alternative<Quit>(command.action)) break;
    }
    return {};
}

void ScriptRunner::Execute(const Command& command) {
    // std::visit does not compile unless each Action alternative has a lambda here, so a new
    // command type cannot be forgotten. Dump needs the word struct because the member function of
    // that name hides the type.
    std::visit(Overloaded{
                   [&](const Wait& c) { device_.RunFrames(Device::FramesFor(c.seconds)); },
                   [&](const Frames& c) { device_.RunFrames(c.count); },
                   [&](const Tap& c) { device_.Tap(device_.ToPixels(c.at), 0); },
                   [&](const Hold& c) { device_.Tap(device_.ToPixels(c.at), c.seconds); },
                   [&](const Drag& c) {
                       device_.Drag(device_.ToPixels(c.from), device_.ToPixels(c.to), Device::FramesFor(c.seconds));
                   },
                   [&](const Pinch& c) { device_.Pinch(c.scale, c.seconds); },
                   [&](const Press& c) { DoPress(c.path); },
                   [&](const TapMarble&) { DoTapMarble(); },
                   [&](const Open& c) { DoOpen(c); },
                   [&](const Key& c) { device_.Key(c.name); },
                   [&](const Focus& c) {
                       // Remembered as well as sent, because Dump reports focus from this field;
                       // the pause handler does the same with paused_.
                       hasFocus_ = c.on;
                       host_.world().SendApplicationFocus(c.on);
                   },
                   [&](const Pause& c) {
                       paused_ = c.on;
                       host_.world().SendApplicationPause(c.on);
                   },
                   [&](const ClockAdvance& c) {
                       // Moves the wall clock only. This handler runs no frames, so follow it with
                       // `frames` or `wait` to give the game time to react.
                       host_.world().wallClock().Advance(std::chrono::seconds(c.seconds));
                   },
                   [&](const Network& c) {
                       host_.world().Get<engine::NetworkReachability>().SetReachability(
                           c.on ? engine::Reachability::ReachableViaLocalAreaNetwork
                                : engine::Reachability::NotReachable);
                   },
                   [&](const Inject& c) {
                       std::string error;
                       // The parser has checked the fault's text but not the operation in front of
                       // it, so a refusal is still possible here and counts as a bad script.
                       if (!host_.world().Get<engine::FaultInjector>().SetFromText(c.fault, &error))
                           throw ScriptFailure{kExitBadScript, "inject " + c.fault + ": " + error};
                   },
                   [&](const struct Dump& c) { DoDump(c.file); },
                   [&](const struct Screenshot& c) { DoScreenshot(c.file); },
                   [&](const Expect& c) { DoExpect(c); },
                   [&](const Quit&) {},
               },
               command.action);
}

// Taps the first target, in the order the host lists them, that is on screen, is hit first by the
// touch ray and is not under the interface.
void ScriptRunner::DoTapMarble() {
    auto targets = host_.TapMarbleTargets();
    if (targets.empty()) {
        throw ScriptFailure{kExitExpectFailed, "tap_marble: no uncoloured marble of the selected colour"};
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw ScriptFailure{kExitExpectFailed, "tap_marble: no camera shows the model"};
    auto& physics = host_.world().Get<engine::Physics>();
    int mask = host_.TapMarbleLayerMask();
    int covered = 0;
    for (const MarbleTarget& target : targets) {
        glm::vec3 screen = camera->WorldToScreenPoint(target.worldPosition);
        // z is the depth in front of the camera; a point at or before the near plane is not drawn,
        // though its x and y could still look valid.
        if (screen.z <= camera->nearClipPlane) continue;
        if (screen.x < 0 || screen.y < 0 || screen.x >= float(camera->pixelWidth()) ||
            screen.y >= float(camera->pixelHeight())) {
            continue;
        }
        glm::vec2 point{screen.x, screen.y};
        // The ray is cast in camera pixels, so this has to come before point is rescaled. A marble
        // further than kTapRayLength gives no hit and is passed over.
        auto hit = physics.Raycast(camera->ScreenPointToRay(point), kTapRayLength, mask);
        // Another marble in front, or something else in the way: not this one.
        if (!hit || hit->object != target.object || host_.MarbleIdFromHit(*hit) != target.marbleId) continue;
        // The camera draws into the whole canvas, so its pixels are the input's pixels.
        glm::vec2 size = host_.canvasPixels();
        // From camera pixels to canvas pixels: with a 540x960 camera and a 1080x1920 canvas, (100,
        // 200) becomes (200, 400). TapReachesModel and the tap below both expect canvas pixels.
        point *= size / glm::vec2(float(camera->pixelWidth()), float(camera->pixelHeight()));
        // A button over the marble would take the finger.
        if (!host_.TapReachesModel(point)) {
            // Counts only marbles that passed the ray test, so the message can tell a marble under
            // a button from one that is out of view.
            ++covered;
            continue;
        }
        device_.Tap(point, 0);
        return;
    }
    std::string why = std::to_string(targets.size()) + " uncoloured marbles of the selected colour, none visible";
    if (covered > 0) why += " (" + std::to_string(covered) + " behind the interface)";
    throw ScriptFailure{kExitExpectFailed, "tap_marble: " + why};
}

// Asks the host for the next button, presses it and asks again until the model is open. The loop
// is bounded, so screens that never lead to the model end in a failure instead of an endless run.
void ScriptRunner::DoOpen(const Open& open) {
    const std::string name = open.category + "/" + open.model;
    // A model being played is left first, as a player goes back to the list to pick one.
    if (engine::GameObject* back = host_.world().Resolve(host_.LeaveModelButton())) {
        PressButton(device_, *back, "open " + name + ": the back button");
    }
    for (int taps = 0; taps <= kMaxOpenTaps; ++taps) {
        OpenStep step = host_.NextOpenStep(open.category, open.model);
        switch (step.kind) {
            case OpenStep::Kind::Opened: return;
            case OpenStep::Kind::UnknownModel: throw ScriptFailure{kExitBadScript, "open " + name + ": " + step.what};
            case OpenStep::Kind::Refused: throw ScriptFailure{kExitExpectFailed, "open " + name + ": " + step.what};
            case OpenStep::Kind::Tap: break;
        }
        engine::GameObject* button = host_.world().Resolve(step.button);
        if (!button) throw ScriptFailure{kExitExpectFailed, "open " + name + ": " + step.what + " is gone"};
        WaitUntilItTakesClicks(device_, *button);
        // Looked up again by id, since the object may have been destroyed during the wait and the
        // earlier pointer would then dangle.
        button = host_.world().Resolve(step.button);
        if (!button) throw ScriptFailure{kExitExpectFailed, "open " + name + ": " + step.what + " is gone"};
        PressButton(device_, *button, "open " + name + ": " + step.what);
        // Let the screens change before asking what to tap next, at a person's pace: screens
        // ignore taps that come too soon after the one that brought them up.
        for (int i = 0; i < kSettleFrames; ++i) {
            OpenStep next = host_.NextOpenStep(open.category, open.model);
            bool changed = next.kind != step.kind || next.button != step.button;
            // i is the number of frames run since the press. A change to another button must also
            // wait out kTapPauseFrames, but any other change, such as Opened, ends the wait at
            // once. With no change the loop gives up after kSettleFrames and the outer loop asks
            // afresh.
            if (changed && (i >= kTapPauseFrames || next.kind != OpenStep::Kind::Tap)) break;
            device_.RunFrames(1);
        }
    }
    throw ScriptFailure{kExitExpectFailed, "open " + name + ": still not open after " + std::to_string(kMaxOpenTaps) + " taps"};
}

void ScriptRunner::DoPress(const std::string& path) {
    engine::World& world = host_.world();
    engine::GameObject* go = world.FindByPath(path);
    // A path that names no object is treated as a mistake in the script, not as a failed
    // expectation.
    if (!go) throw ScriptFailure{kExitBadScript, "press " + path + ": " + DescribeMissingObject(world, path)};
    PressButton(device_, *go, "press " + path);
}

nlohmann::ordered_json ScriptRunner::Dump() {
    engine::World& world = host_.world();
    nlohmann::ordered_json out;
    out["frame"] = device_.framesRun();
    out["time"] = world.clock().time();
    out["timeScale"] = world.clock().timeScale();
    out["wallClock"] = world.wallClock().NowUnixSeconds();
    out["wallClockUtc"] = engine::UtcText(world.wallClock().NowUnixSeconds());
    out["focus"] = hasFocus_;
    out["paused"] = paused_;
    out["network"] = world.Get<engine::NetworkReachability>().isReachable();
    out["scene"] = world.activeScene();
    out["frameStats"] = engine::FrameStatsToJson(world.Get<engine::FrameStats>().Summarise());
    nlohmann::ordered_json game = host_.GameState();
    // The game's members are merged at the top level. One with the same name as a member above
    // replaces its value, while save, prefs and log are written afterwards and so win over the
    // game's.
    if (game.is_object()) {
        for (auto it = game.begin(); it != game.end(); ++it) out[it.key()] = it.value();
    }
    // Only stores the game made: asking for one here would create it.
    if (world.Has<engine::SaveStore>()) out["save"] = DumpSaveStore(world.Get<engine::SaveStore>());
    if (world.Has<engine::PrefStore>()) out["prefs"] = DumpPrefStore(world.Get<engine::PrefStore>());
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    // Without a log the member is still present as an empty array; with one, only the last
    // kLogLines lines are kept, oldest first.
    if (log_) {
        auto lines = log_->Lines();
        size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
        for (size_t i = first; i < lines.size(); ++i) log.push_back(lines[i]);
    }
    out["log"] = std::move(log);
    return out;
}

void ScriptRunner::DoDump(const std::string& file) {
    // The replace handler puts a replacement character where a string holds invalid UTF-8; the
    // default handler would throw, and Run does not catch that exception.
    std::string text = Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += "\n";
    std::string error;
    if (!engine::WriteFileReplacing(file, text, &error)) throw ScriptFailure{kExitFailure, "dump: " + error};
}

// Compares once with the state at this moment and runs no frames, so a script has to wait before
// it expects something that takes time. A missing path and a wrong value give the same exit code
// but different messages.
void ScriptRunner::DoExpect(const Expect& expect) {
    nlohmann::ordered_json dump = Dump();
    std::string error;
    auto value = FindJsonPath(dump, expect.path, &error);
    std::string wanted = expect.path.text + " " + std::string(ToString(expect.expectation.op)) + " " +
                         Abbreviate(expect.expectation.value);
    if (!value) throw ScriptFailure{kExitExpectFailed, "expected " + wanted + ", but " + error};
    auto outcome = Evaluate(*value, expect.expectation);
    if (!outcome.holds) {
        throw ScriptFailure{kExitExpectFailed, "expected " + wanted + ", found " + outcome.found};
    }
}

void ScriptRunner::DoScreenshot(const std::string& file) {
    std::string error;
    if (!host_.Screenshot(file, error)) throw ScriptFailure{kExitFailure, "screenshot: " + error};
}

}  // namespace app::script
