#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class Particles;
class SphereBatch;
class Transform;
class World;
}  // namespace engine

namespace game {

// A hollow ball of marbles that turns slowly while marbles are coloured and go blank again,
// a little of the game in motion for the loading and welcome screens.
class TurningMarbleBall : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 18.0f;
    static constexpr float kRepaintsPerSecond = 240.0f;

    std::vector<engine::Handle<engine::SphereBatch>> bands;
    engine::Handle<engine::Particles> sparkles;
    // Looks 1..colours of the scene's sphere materials are the colours; 0 is the blank look.
    int colours = 1;

protected:
    void Update() override;

private:
    float angle_ = 0;
    float carry_ = 0;
};

// The ball under `parent` at `position`, `radius` marbles across its shell's outside.
TurningMarbleBall& MakeTurningMarbleBall(engine::World& world, engine::Transform* parent, glm::vec3 position,
                                         float radius, int colours);

}  // namespace game
