#pragma once

namespace engine {
class World;
}

namespace app {

// What the window shows while no game scene is registered: a slowly turning hollow ball of
// coloured marbles in three bands, which keep changing looks and throwing sparkles, so the
// renderer, the look updates and the particles can be seen at work.
void BuildDemoScene(engine::World& world);

}  // namespace app
