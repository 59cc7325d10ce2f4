/*
 * Sets the bottom offset of full-stretch screens directly under root canvases, leaving the ad
 * canvas alone. The value is absolute, so repeated calls don't add up.
 */
#include "game/ads/banner_band.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/house_ad_surface.h"

namespace game {

void ReserveBottomBand(engine::World& world, float height) {
    for (engine::GameObject* root : world.Roots()) {
        if (!root->GetComponent<engine::Canvas>() || root->GetComponent<HouseAdSurface>()) continue;
        for (int i = 0; i < root->transform().childCount(); ++i) {
            engine::GameObject& screen = root->transform().GetChild(i)->gameObject();
            auto* rect = screen.GetComponent<engine::RectTransform>();
            // A child not anchored from (0, 0) to (1, 1) keeps its own layout.
            if (!rect || rect->anchorMin() != glm::vec2(0) || rect->anchorMax() != glm::vec2(1)) continue;
            glm::vec2 offset = rect->offsetMin();
            // The ad surface calls this each frame; equal offsets need no write.
            if (offset.y == height) continue;
            offset.y = height;
            rect->SetOffsetMin(offset);
        }
    }
}

}  // namespace game
