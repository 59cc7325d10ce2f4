/*
 * Drives a bar's fill amount by object id, either at once or through a tween. The image is looked
 * up on each access, so a bar that has been destroyed, or an id with no image, is skipped.
 */
#include "game/app/boot_fill.h"

#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace game {

namespace {
engine::Image* ImageOf(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go ? go->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void SetFill(engine::World& world, engine::ObjectId image, float amount) {
    if (engine::Image* img = ImageOf(world, image)) img->SetFillAmount(amount);
}

void FillOver(engine::World& world, engine::ObjectId image, float seconds) {
    engine::World* w = &world;
    engine::DoFloat(
        world, image,
        [w, image] {
            // The tween starts from this value; a missing image counts as empty.
            engine::Image* img = ImageOf(*w, image);
            return img ? img->fillAmount() : 0.0f;
        },
        [w, image](float v) {
            if (engine::Image* img = ImageOf(*w, image)) img->SetFillAmount(v);
        },
        1.0f, seconds)
        .SetEase(engine::Ease::Linear);
}

}  // namespace game
