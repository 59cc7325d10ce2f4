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

namespace app::script {

GameScriptHost::GameScriptHost(engine::World& world, engine::Platform& platform, bool windowed)
    : world_(world), platform_(platform) {
    if (windowed) loop_ = std::make_unique<engine::PlatformLoop>(world, platform);
}

GameScriptHost::~GameScriptHost() = default;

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
    world_.Tick(engine::FixedStepLoop::kStep);
    SyncCameras();
}

glm::vec2 GameScriptHost::canvasPixels() const {
    return {float(platform_.canvasWidth()), float(platform_.canvasHeight())};
}

void GameScriptHost::Feed(const InputEvent& event) {
    auto& input = world_.Get<engine::Input>();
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

nlohmann::ordered_json GameScriptHost::GameState() { return nlohmann::ordered_json::object(); }

std::optional<OpenFailure> GameScriptHost::Open(const std::string&, const std::string&) {
    return OpenFailure{false, "this build has no models to open"};
}

std::vector<MarbleTarget> GameScriptHost::TapMarbleTargets() { return {}; }

int GameScriptHost::TapMarbleLayerMask() { return engine::kAllLayers; }

}  // namespace app::script
