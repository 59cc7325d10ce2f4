#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class SphereBatch;
class SphereCollider;
}  // namespace engine

namespace game {

class FxController;

// The falling marble: one sphere thrown from a position marker onto a marble being coloured,
// with a landing effect. Pooled; its collider is off while it falls.
class ColoredMarbles : public engine::Component {
public:
    engine::Handle<engine::SphereBatch> MeshRenderer;
    engine::Handle<engine::SphereCollider> Collider;
    engine::Handle<FxController> fxLight;

    void PlayFx();
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetColliderEnabled(bool enabled);
    void SetMaterial(uint16_t material);
    uint16_t material() const;
};

// The pool template name and the factory of the falling marble.
inline const std::string kColoredMarblesTemplate = "ColoredMarbles";
// Registers the falling marble with the world's pool: a sphere of `radius`.
void RegisterColoredMarblesTemplate(engine::World& world, float radius);

}  // namespace game
