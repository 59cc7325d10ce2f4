/*
 * Assembles the falling marble as one object holding a one-sphere batch, a capsule collider and a
 * particle effect, then hands their handles to ColoredMarbles. The methods look a handle up on
 * each call and do nothing when it yields null.
 */
#include "game/model/colored_marbles.h"

#include "engine/pool/object_pool.h"
#include "game/data/data_asset.h"

namespace game {

void ColoredMarbles::PlayFx() {
    if (engine::Particles* fx = fxLight.Get()) fx->Play();
}

void ColoredMarbles::SetMaterial(uint16_t material) {
    if (engine::SphereBatch* b = MeshRenderer.Get()) b->SetMaterial(0, material);
}

void ColoredMarbles::SetVisible(bool visible) {
    if (engine::SphereBatch* b = MeshRenderer.Get()) b->SetEnabled(visible);
}

engine::GameObject& BuildColoredMarbles(engine::World& world, float radius) {
    engine::GameObject& go = world.CreateObject("MarblesFillColor");
    auto& batch = go.AddComponent<engine::SphereBatch>();
    engine::SphereInstance sphere;
    sphere.radius = radius;
    batch.SetInstances({sphere});
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = radius * 2;
    capsule.SetEnabled(false);
    auto& fx = go.AddComponent<engine::Particles>();
    auto& marble = go.AddComponent<ColoredMarbles>();
    marble.MeshRenderer = &batch;
    marble.Collider = &capsule;
    marble.fxLight = &fx;
    return go;
}

void RegisterColoredMarblesTemplate(engine::World& world) {
    world.Get<engine::ObjectPool>().RegisterTemplate(kColoredMarblesPoolName, [](engine::World& w) -> engine::GameObject& {
        DataAsset* asset = DataAsset::I();
        // The asset is looked up when the pool runs this function, not at registration, so an
        // asset that appears in between still sets the size; 0.05 is the radius when there is
        // none.
        return BuildColoredMarbles(w, asset ? asset->MeshDefault : 0.05f);
    });
}

}  // namespace game
