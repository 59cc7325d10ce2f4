#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class Text;
}

namespace game {

// Shows the coin balance; when the balance changes the number counts up (or down) to it.
class CoinLabel : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.8f;

    engine::Handle<engine::Text> text;

    // The number shown now.
    int shown() const { return shown_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Render();

    int shown_ = 0;
    int from_ = 0;
    int target_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace game
