#include "game/app/script_open.h"

#include "engine/core/world.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"

namespace game {

ScriptOpenOutcome OpenModelForScript(engine::World& world, const std::string& category,
                                     const std::string& model, std::string* why) {
    auto refuse = [&](ScriptOpenOutcome outcome, std::string message) {
        if (why) *why = std::move(message);
        return outcome;
    };
    if (world.activeScene() != kGameSceneIndex || !FindGameScene(world)) world.LoadScene(kGameSceneIndex);
    const GameSceneSource* source = FindGameSceneSource(world);
    const GameSceneObjects* scene = FindGameScene(world);
    if (!source || !scene || world.activeScene() != kGameSceneIndex) {
        return refuse(ScriptOpenOutcome::Refused, "the game has no content to play (see the log)");
    }
    auto ref = ParseModelRef(source->catalogue, category + "/" + model);
    if (!ref) {
        std::string names;
        for (const auto& n : ModelRefNames(source->catalogue)) names += (names.empty() ? "" : ", ") + n;
        return refuse(ScriptOpenOutcome::UnknownModel, "no such model (the catalogue has " + names + ")");
    }
    GamePlayController* session = scene->session.Get();
    if (session && session->gameObject().activeSelf()) CloseModelDirect(world);
    std::string error;
    if (!OpenModelDirect(world, *ref, &error)) return refuse(ScriptOpenOutcome::Refused, error);
    return ScriptOpenOutcome::Opened;
}

}  // namespace game
