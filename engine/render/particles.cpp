/*
 * Simulates bursts of sparkles on the CPU. Emit appends particles that already carry world-space
 * velocity, size and gravity, so later changes to the object do not affect them. Update feeds the
 * clock's delta to Step, which ages, moves and finally drops them.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void Particles::Play() { Emit(transform().position(), burstCount, color); }

void Particles::Emit(const glm::vec3& worldPosition, int count, const glm::vec4& tint) {
    Random& rng = world().random();
    glm::vec3 ls = transform().lossyScale();
    float scale = std::max({std::abs(ls.x), std::abs(ls.y), std::abs(ls.z)});
    // The negated test also catches NaN, so a flattened or broken transform emits at scale 1.
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    for (int i = 0; i < count; ++i) {
        // Uniform directions on the sphere, biased upward so the burst reads as a splash.
        float z = rng.Range(-1.0f, 1.0f);
        float a = rng.Range(0.0f, 6.2831853f);
        float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 dir(s * std::cos(a), z, s * std::sin(a));
        // Folds y into 0.2..1, so the vector has length and normalize cannot divide by zero.
        dir.y = std::abs(dir.y) * 0.8f + 0.2f;
        Particle p;
        p.position = worldPosition;
        p.velocity = glm::normalize(dir) * speed * scale * rng.Range(0.5f, 1.0f);
        p.color = tint;
        p.size = size * scale * rng.Range(0.6f, 1.2f);
        p.lifetime = lifetime * rng.Range(0.67f, 1.0f);
        p.gravity = gravity * scale;
        particles_.push_back(p);
    }
}

void Particles::Step(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += p.gravity * dt;
        // The exponential makes drag independent of step size: two half steps multiply to the same
        // factor as one whole step.
        p.velocity *= std::exp(-2.0f * dt);  // air drag keeps the burst compact
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void Particles::Update() { Step(clock().deltaTime()); }

}  // namespace engine
