/*
 * Lets screen code change widgets while holding only object ids. Every call looks its widget up
 * afresh through WidgetOn and keeps nothing between calls, so an id may go stale without leaving a
 * dangling pointer.
 */
#include "game/ui/widget_sync.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

// Gives null both for an id that no longer resolves and for an object without a T, so callers need
// a single check.
template <typename T>
T* WidgetOn(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void SetImageFill(engine::World& world, engine::ObjectId image, float fill) {
    if (auto* img = WidgetOn<engine::Image>(world, image)) img->SetFillAmount(fill);
}

void SetImageColor(engine::World& world, engine::ObjectId image, const glm::vec4& color) {
    if (auto* g = WidgetOn<engine::Graphic>(world, image)) g->SetColor(color);
}

// The result speaks only of the picture: it can be true although no Image was found to show it. An
// empty path skips the load and ends in the same warning and placeholder as a failed one.
bool SetImageSprite(engine::World& world, engine::ObjectId image, const std::string& spritePath,
                    const std::string& what) {
    auto* img = WidgetOn<engine::Image>(world, image);
    engine::Sprite sprite = spritePath.empty() ? engine::Sprite{} : engine::LoadSprite(world, spritePath);
    const bool loaded = sprite.valid();
    if (!loaded) {
        engine::Log().warn("ui: the picture '{}' of {} is missing; showing a placeholder", spritePath, what);
        sprite = uikit::PlaceholderSprite(world);
    }
    if (img) img->SetSprite(sprite);
    return loaded;
}

void SetText(engine::World& world, engine::ObjectId text, const std::string& value) {
    if (auto* t = WidgetOn<engine::Text>(world, text)) t->SetText(value);
}

void ScrollToTop(engine::World& world, engine::ObjectId scrollRect) {
    if (auto* s = WidgetOn<engine::ScrollRect>(world, scrollRect)) {
        // Stopped first, so that leftover scrolling does not carry the view away from the new
        // position.
        s->StopMovement();
        // Past the top end, as the screens always reopen there; a clamped view settles at 1.
        s->SetVerticalNormalizedPosition(1.0f);
    }
}

}  // namespace game
