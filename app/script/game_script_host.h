#pragma once
#include <memory>

#include "app/script/script_host.h"

namespace engine {
class Platform;
class PlatformLoop;
}  // namespace engine

namespace app::script {

// The real game on a real platform: frames run at the fixed step, drawn and shown when
// there is a window; everything else is read from the game or fed to the engine's input.
class GameScriptHost : public ScriptHost {
public:
    GameScriptHost(engine::World& world, engine::Platform& platform, bool windowed);
    ~GameScriptHost() override;

    engine::World& world() override { return world_; }
    void Frame() override;
    glm::vec2 canvasPixels() const override;
    void Feed(const InputEvent& event) override;
    bool Screenshot(const std::string& file, std::string& error) override;

    nlohmann::ordered_json GameState() override;
    OpenStep NextOpenStep(const std::string& category, const std::string& model) override;
    engine::ObjectId LeaveModelButton() override;
    std::vector<MarbleTarget> TapMarbleTargets() override;
    std::optional<int> MarbleIdFromHit(const engine::RaycastHit& hit) override;
    int TapMarbleLayerMask() override;
    bool TapReachesModel(glm::vec2 pixels) override;

private:
    // The cameras and the input measure in canvas pixels, as the platform draws them.
    void SyncCameras();

    engine::World& world_;
    engine::Platform& platform_;
    std::unique_ptr<engine::PlatformLoop> loop_;  // only with a window
};

}  // namespace app::script
