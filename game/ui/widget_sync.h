#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object_id.h"

namespace engine {
class World;
}

namespace game {

// Writes to the widget on an object, found by the object's id; an id that no longer resolves,
// or an object without that widget, is skipped. Keeps the screens' logic apart from how the
// widgets draw.

void SetImageFill(engine::World& world, engine::ObjectId image, float fill);
void SetImageColor(engine::World& world, engine::ObjectId image, const glm::vec4& color);
// Shows the picture at a sprite path; a picture that cannot be loaded shows the neutral
// placeholder (and the loss is logged, naming `what`). Returns whether the picture loaded.
bool SetImageSprite(engine::World& world, engine::ObjectId image, const std::string& spritePath,
                    const std::string& what);
void SetText(engine::World& world, engine::ObjectId text, const std::string& value);
// Scroll views open at their top end.
void ScrollToTop(engine::World& world, engine::ObjectId scrollRect);

}  // namespace game
