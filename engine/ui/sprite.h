#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/texture_id.h"

namespace engine {

class ImageStore;
class World;

// A picture, or a region of one, as UI images show it. A default Sprite is "none": images
// without a sprite draw a plain rectangle in their colour.
struct Sprite {
    TextureId texture = kWhiteTexture;
    glm::vec2 uvMin{0.0f, 0.0f};  // top-left of the region
    glm::vec2 uvMax{1.0f, 1.0f};  // bottom-right
    glm::vec2 size{0.0f};         // the region in pixels
    glm::vec4 border{0.0f};       // nine-slice edges in pixels: left, bottom, right, top
    float pixelsPerUnit = 1.0f;   // pixels per canvas unit at native size

    bool valid() const { return size.x > 0 && size.y > 0; }
    glm::vec2 nativeSize() const { return size / (pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f); }
    bool operator==(const Sprite&) const = default;

    // The whole texture (or a region given in pixels from its top-left corner).
    static Sprite FromTexture(const ImageStore& store, TextureId id, glm::vec4 border = glm::vec4(0.0f));
    static Sprite FromRegion(const ImageStore& store, TextureId id, glm::vec4 pixelRect, glm::vec4 border = glm::vec4(0.0f));
};

// Loads a picture through the world's ImageStore as a sprite. A missing picture gives an
// invalid sprite (a plain rectangle when drawn); the store logs it once.
Sprite LoadSprite(World& world, std::string_view resourcePath, glm::vec4 border = glm::vec4(0.0f));

}  // namespace engine
