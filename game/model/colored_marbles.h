#pragma once
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"

namespace game {

// The falling marble the session throws onto a marble being coloured: one sphere with the
// target's colour, a capsule collider (off while it falls) and a flash played on landing.
class ColoredMarbles : public engine::Component {
public:
    engine::Handle<engine::SphereBatch> MeshRenderer;
    engine::Handle<engine::CapsuleCollider> Collider;
    engine::Handle<engine::Particles> fxLight;

    void PlayFx();
    // Shows the sphere with a material of the shared table.
    void SetMaterial(uint16_t material);
    // Shows or hides the sphere (hidden while the landing flash plays).
    void SetVisible(bool visible);
};

// Object-pool template name of the falling marble.
inline const std::string kColoredMarblesPoolName = "MarblesFillColor";

// A falling marble of the given radius (local space; the session scales its object).
engine::GameObject& BuildColoredMarbles(engine::World& world, float radius);
// Registers the falling marble with the pool, sized by the scene's DataAsset when present.
void RegisterColoredMarblesTemplate(engine::World& world);

}  // namespace game
