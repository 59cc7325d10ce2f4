/*
 * Builds Sprites from stored bitmaps, turning a pixel region into texture fractions. The white
 * texture, or an id the store has no bitmap for, gives the default Sprite, whose zero size makes
 * valid() false.
 */
#include "engine/ui/sprite.h"

#include "engine/core/world.h"
#include "engine/ui/image_store.h"

namespace engine {

Sprite Sprite::FromTexture(const ImageStore& store, TextureId id, glm::vec4 border) {
    const Bitmap* b = store.Get(id);
    if (!b || id == kWhiteTexture) return Sprite{};
    return FromRegion(store, id, {0, 0, float(b->width), float(b->height)}, border);
}

Sprite Sprite::FromRegion(const ImageStore& store, TextureId id, glm::vec4 r, glm::vec4 border) {
    const Bitmap* b = store.Get(id);
    if (!b || id == kWhiteTexture || b->width <= 0 || b->height <= 0) return Sprite{};
    glm::vec2 texSize(float(b->width), float(b->height));
    // Both corners stay on the texture and hi never falls below lo: with a 100 pixel wide texture,
    // x 80 and width 50 give 80..100.
    glm::vec2 lo = glm::clamp(glm::vec2(r.x, r.y), glm::vec2(0.0f), texSize);
    glm::vec2 hi = glm::clamp(glm::vec2(r.x + r.z, r.y + r.w), lo, texSize);
    Sprite s;
    s.texture = id;
    s.uvMin = lo / texSize;
    s.uvMax = hi / texSize;
    s.size = hi - lo;
    s.border = glm::max(border, glm::vec4(0.0f));
    return s;
}

Sprite LoadSprite(World& world, std::string_view resourcePath, glm::vec4 border) {
    ImageStore& store = world.Get<ImageStore>();
    return Sprite::FromTexture(store, store.Load(resourcePath), border);
}

}  // namespace engine
