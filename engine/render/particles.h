#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// One live sparkle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.03f;  // world units, full width
    float age = 0;
    float lifetime = 0.5f;
    float gravity = 0;  // world units per second squared along Y
};

// A small effect that throws a burst of sparkles from its object (a landing flash).
// Particles live in world space, so the effect can move on while they fade; sizes and speeds
// are in the object's own units, so the burst scales with the model it belongs to.
class Particles : public Component {
public:
    int burstCount = 14;
    float speed = 1.2f;       // initial speed, units per second
    float lifetime = 0.45f;   // seconds, each particle varies by up to a third
    float size = 0.12f;       // full width; about a marble across, so a landing reads
    float gravity = -2.5f;    // along world Y, units per second squared
    glm::vec4 color{1.0f, 0.95f, 0.75f, 1.0f};

    // Throws `burstCount` particles from the object's position.
    void Play();
    // Throws `count` particles from a world position, sized by the object's scale.
    void Emit(const glm::vec3& worldPosition, int count, const glm::vec4& tint);
    void Clear() { particles_.clear(); }

    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation; Update calls it with the frame's game delta.
    void Step(float dt);

protected:
    void Update() override;

private:
    std::vector<Particle> particles_;
};

}  // namespace engine
