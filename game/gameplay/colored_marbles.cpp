/*
 * Drives the look, collider and landing effect of one falling marble, and registers the template
 * that the object pool builds such marbles from. The template puts a one-sphere batch, a trigger
 * collider, particles and an FxController on one object and links them to ColoredMarbles through
 * handles. Each method checks its handle first, so a marble without one of these pieces skips that
 * step.
 */
#include "game/gameplay/colored_marbles.h"

#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"
#include "game/view/fx_controller.h"

namespace game {

void ColoredMarbles::PlayFx() {
    if (auto* fx = fxLight.Get()) fx->Play();
}

void ColoredMarbles::SetVisible(bool visible) {
    if (auto* b = MeshRenderer.Get()) b->SetEnabled(visible);
}

bool ColoredMarbles::IsVisible() const {
    auto* b = MeshRenderer.Get();
    return b && b->enabled();
}

void ColoredMarbles::SetColliderEnabled(bool enabled) {
    if (auto* c = Collider.Get()) c->SetEnabled(enabled);
}

void ColoredMarbles::SetMaterial(uint16_t material) {
    // Instance 0 is the marble's single sphere; the count check keeps an empty batch from being
    // indexed.
    if (auto* b = MeshRenderer.Get(); b && b->count() > 0) b->SetMaterial(0, material);
}

uint16_t ColoredMarbles::material() const {
    auto* b = MeshRenderer.Get();
    // Gives 0 when there is no sphere to read, which cannot be told apart from a real material 0.
    return b && b->count() > 0 ? b->material(0) : 0;
}

void RegisterColoredMarblesTemplate(engine::World& world, float radius) {
    // The radius is captured by value because the factory can run long after this function has
    // returned.
    world.Get<engine::ObjectPool>().RegisterTemplate(kColoredMarblesTemplate, [radius](engine::World& w) -> engine::GameObject& {
        engine::GameObject& go = w.CreateObject(kColoredMarblesTemplate);
        auto& batch = go.AddComponent<engine::SphereBatch>();
        engine::SphereInstance s;
        s.radius = radius;
        batch.SetInstances({s});
        auto& collider = go.AddComponent<engine::SphereCollider>();
        collider.radius = radius;
        collider.isTrigger = true;
        // Starts off, as the marble must not be hit while it falls; FallingMarbles switches it on
        // at landing.
        collider.SetEnabled(false);
        auto& particles = go.AddComponent<engine::Particles>();
        // The marble goes back to the pool 0.3 s after landing, taking its sparkles with it.
        particles.lifetime = 0.25f;
        particles.burstCount = 10;
        auto& fx = go.AddComponent<FxController>();
        fx._particleSystem = &particles;
        auto& cm = go.AddComponent<ColoredMarbles>();
        cm.MeshRenderer = &batch;
        cm.Collider = &collider;
        cm.fxLight = &fx;
        return go;
    });
}

}  // namespace game
