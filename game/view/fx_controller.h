#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"

namespace game {

// Plays the particle effect of its object (the falling marble's landing flash).
class FxController : public engine::Component {
public:
    engine::Handle<engine::Particles> _particleSystem;

    void Play() {
        if (auto* p = _particleSystem.Get()) p->Play();
    }
};

}  // namespace game
