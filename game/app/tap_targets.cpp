/*
 * Tells which marbles a tap could colour now, which marble a ray has hit and whether a screen
 * point reaches the model at all. The queries start from the active session and its current part,
 * so they follow the game as it changes and hold no state of their own. Without an active session
 * they give an empty answer, or all layers for the mask.
 */
#include "game/app/tap_targets.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/tap_reach.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "game/scenes/game_scene.h"

namespace game {

namespace {

// One null covers no scene, no session and a disabled session, so callers need a single test.
GamePlayController* ActiveSession(engine::World& world) {
    const GameSceneObjects* scene = FindGameScene(world);
    GamePlayController* session = scene ? scene->session.Get() : nullptr;
    return session && session->isActiveAndEnabled() ? session : nullptr;
}

}  // namespace

std::vector<TapTarget> TapTargets(engine::World& world) {
    std::vector<TapTarget> out;
    GamePlayController* session = ActiveSession(world);
    PartTheModel* part = session ? session->CurrentPart() : nullptr;
    ItemColorBucket* bucket = session ? session->SelectedBucket() : nullptr;
    if (!part || !bucket || !part->isActiveAndEnabled()) return out;
    for (const Marbles& marble : part->MarblesList) {
        if (marble.isFillColor || marble.Number != bucket->Number) continue;
        // The marble's position is local to its part; the transform carries it into the world, so
        // the target follows the model as it turns.
        out.push_back({part->transform().TransformPoint(marble.localPosition()), part->gameObject().id(), marble.Id});
    }
    return out;
}

std::optional<int> MarbleIdFromHit(engine::World& world, const engine::RaycastHit& hit) {
    GamePlayController* session = ActiveSession(world);
    PartTheModel* part = session ? session->CurrentPart() : nullptr;
    // A hit on another part's object is turned away before the lookup, which searches the current
    // part alone.
    if (!part || hit.object != part->gameObject().id()) return std::nullopt;
    const Marbles* marble = part->MarbleFromHit(hit);
    return marble ? std::optional<int>(marble->Id) : std::nullopt;
}

int TouchLayerMask(engine::World& world) {
    GamePlayController* session = ActiveSession(world);
    return session ? session->mask : engine::kAllLayers;
}

}  // namespace game

namespace game {

bool PointReachesModel(engine::World& world, glm::vec2 screenPoint) {
    if (!ActiveSession(world)) return false;
    const GameSceneObjects* scene = FindGameScene(world);
    InputController* area = scene ? scene->inputArea.Get() : nullptr;
    if (!area || !area->isActiveAndEnabled()) return false;
    // The area is behind every control: a tap reaches the model when nothing on top takes it.
    return engine::ClickTakerAt(world, screenPoint) == &area->gameObject();
}

}  // namespace game
