#pragma once
#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace game {

// What a bucket shows beyond its colour: how many marbles it has left (a badge), a ring when
// it is selected, a tick when its colour is finished for the part, and a faded face when it
// has nothing to colour (so it never looks tappable). All parts are optional.
struct BucketFace {
    engine::ObjectId badge;              // shown while there is something left
    engine::Handle<engine::Text> count;  // the number left, in the badge
    engine::ObjectId ring;               // the selection ring
    engine::Handle<engine::Image> ringImage;
    engine::ObjectId tick;               // the part's marbles of this colour are all thrown at
    // The colour's number on a shape of its own, in the middle of the bucket.
    engine::ObjectId mark;
    engine::Handle<engine::Image> shape;
    engine::Handle<engine::Text> number;

    enum class State {
        Waiting,   // a colour of another part: nothing to colour here yet
        Open,      // marbles left to colour
        Finished,  // this part's marbles of the colour are all thrown at
    };
    // How much of its colour an empty bucket keeps: faded towards the bar, not greyed, so the
    // colour stays recognisable.
    static constexpr float kEmptyAlpha = 0.35f;
    // The mark's shape is a soft white behind the number, so it reads on any colour.
    static constexpr float kShapeAlpha = 0.85f;
    static constexpr glm::vec4 kRingOnLight{0.2f, 0.2f, 0.3f, 1.0f};

    // The ring is dark around a light colour and white around a dark one.
    void Show(engine::World& world, State state, int left, bool selected, glm::vec4 colour) const;
    static constexpr float kBadgeHeight = 48.0f;
    static float BadgeWidth(int digits) { return kBadgeHeight + 19.0f * float(digits > 1 ? digits - 1 : 0); }
    // Gives the mark its number and shape; 0 hides it.
    void ShowNumber(engine::World& world, int value, const engine::Sprite& shapeSprite) const;
};

}  // namespace game
