/*
 * Connects script commands to the running game. Frames go through the platform loop when there is
 * a window and straight through the fixed-step loop otherwise; the other calls forward to the
 * engine or to the game's helpers, and results are copied into the script's own types. Whether
 * loop_ is set is the one record of having a window, and both Frame and Screenshot branch on it.
 * The world and the platform are held by reference and must outlive the host.
 */
#include "app/script/game_script_host.h"

#include "engine/app/fixed_step_loop.h"
#include "engine/app/platform_loop.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/png_writer.h"
#include "engine/scene/camera.h"
#include "game/app/script_open.h"
#include "game/app/state_dump.h"
#include "game/app/tap_targets.h"

namespace app::script {

GameScriptHost::GameScriptHost(engine::World& world, engine::Platform& platform, bool windowed)
    : world_(world), platform_(platform) {
    if (windowed) loop_ = std::make_unique<engine::PlatformLoop>(world, platform);
}

// Defined here because destroying the unique_ptr needs the complete PlatformLoop, which the header
// only forward-declares.
GameScriptHost::~GameScriptHost() = default;

// Reads the canvas size afresh on each call, so a resize between frames reaches the input and the
// cameras together.
void GameScriptHost::SyncCameras() {
    world_.Get<engine::Input>().SetScreenSize(platform_.canvasWidth(), platform_.canvasHeight());
    for (engine::Camera* cam : world_.FindObjectsOfType<engine::Camera>(true)) {
        cam->SetPixelSize(platform_.canvasWidth(), platform_.canvasHeight());
    }
}

void GameScriptHost::Frame() {
    if (loop_) {
        // Window events are still handled, so the window can be moved or closed meanwhile.
        SyncCameras();
        loop_->Step(engine::FixedStepLoop::kStep, 0);
        return;
    }
    SyncCameras();
    engine::FixedStepLoop::Step(world_);
    // Looks the cameras up again, so one created during the step, for instance by a scene change,
    // has its pixel size before the script next uses it.
    SyncCameras();
}

glm::vec2 GameScriptHost::canvasPixels() const {
    return {float(platform_.canvasWidth()), float(platform_.canvasHeight())};
}

void GameScriptHost::Feed(const InputEvent& event) {
    auto& input = world_.Get<engine::Input>();
    // The visit selects the Input::Feed overload for whichever event type the variant holds, so a
    // new alternative needs an overload there.
    std::visit([&](const auto& e) { input.Feed(e); }, event);
}

bool GameScriptHost::Screenshot(const std::string& file, std::string& error) {
    if (!loop_) {
        error = "needs a window; run without --headless";
        return false;
    }
    engine::FrameImage image;
    if (!loop_->Capture(image)) {
        error = "cannot read the frame back";
        return false;
    }
    return engine::WritePng(file, image, &error);
}

nlohmann::ordered_json GameScriptHost::GameState() { return game::DumpState(world_); }

OpenStep GameScriptHost::NextOpenStep(const std::string& category, const std::string& model) {
    game::OpenStep step = game::NextOpenStep(world_, category, model);
    OpenStep out;
    out.button = step.button;
    out.what = step.what;
    // Translated case by case so that the two enums need not share an order. A kind added to the
    // game's enum needs a case here, or out.kind keeps its initial value.
    switch (step.kind) {
        case game::OpenStep::Kind::Opened: out.kind = OpenStep::Kind::Opened; break;
        case game::OpenStep::Kind::Tap: out.kind = OpenStep::Kind::Tap; break;
        case game::OpenStep::Kind::UnknownModel: out.kind = OpenStep::Kind::UnknownModel; break;
        case game::OpenStep::Kind::Refused: out.kind = OpenStep::Kind::Refused; break;
    }
    return out;
}

engine::ObjectId GameScriptHost::LeaveModelButton() { return game::LeaveModelButton(world_); }

std::vector<MarbleTarget> GameScriptHost::TapMarbleTargets() {
    std::vector<MarbleTarget> out;
    for (const game::TapTarget& t : game::TapTargets(world_)) out.push_back({t.worldPosition, t.part, t.marbleId});
    return out;
}

std::optional<int> GameScriptHost::MarbleIdFromHit(const engine::RaycastHit& hit) {
    return game::MarbleIdFromHit(world_, hit);
}

int GameScriptHost::TapMarbleLayerMask() { return game::TouchLayerMask(world_); }

bool GameScriptHost::TapReachesModel(glm::vec2 pixels) { return game::PointReachesModel(world_, pixels); }

}  // namespace app::script
