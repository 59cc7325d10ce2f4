/*
 * Spawns a batch of coins in one call and gives each a move tween whose completion callback
 * destroys it. Nothing is stored between calls, so flights may overlap.
 */
#include "game/ui/coin_fly.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "engine/tween/tweens.h"
#include "game/ui/ui_kit.h"

namespace game {

void CoinFly::Start(engine::World& world, engine::Transform& parent, engine::Transform& from, engine::Transform& to) {
    constexpr glm::vec4 kGold{1.0f, 0.78f, 0.18f, 1.0f};
    const glm::vec3 start = from.position();
    const glm::vec3 end = to.position();
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject& coin =
            uikit::Placed(world, &parent, "FlyingCoin" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {70, 70});
        uikit::AddImage(coin, "", kGold).raycastTarget = false;
        const float dx = float(world.random().Range(-kSpread, kSpread));
        coin.transform().SetPosition(start + glm::vec3(dx, 0.0f, 0.0f));
        // All coins leave together, so the differing durations are what staggers their arrival.
        const float seconds = world.random().Range(kMinSeconds, kMaxSeconds);
        engine::World* w = &world;
        // The callback keeps the id, not a reference: if the coin is already gone, Resolve gives
        // null and nothing is destroyed twice.
        const engine::ObjectId id = coin.id();
        engine::DoMove(coin.transform(), end, seconds).OnComplete([w, id] {
            if (engine::GameObject* c = w->Resolve(id)) w->Destroy(*c);
        });
    }
}

}  // namespace game
