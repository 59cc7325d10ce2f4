#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::uikit {

// The screens' friendly toy-like colours.
namespace colors {
inline constexpr glm::vec4 kBackground{1.0f, 0.953f, 0.878f, 1.0f};
inline constexpr glm::vec4 kHeader{0.365f, 0.608f, 0.949f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
inline constexpr glm::vec4 kSoftInk{0.45f, 0.47f, 0.55f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.62f, 0.25f, 1.0f};
inline constexpr glm::vec4 kGreen{0.33f, 0.76f, 0.45f, 1.0f};
inline constexpr glm::vec4 kPink{0.95f, 0.45f, 0.60f, 1.0f};
inline constexpr glm::vec4 kPurple{0.60f, 0.46f, 0.90f, 1.0f};
inline constexpr glm::vec4 kTeal{0.22f, 0.72f, 0.78f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.80f, 0.25f, 1.0f};
inline constexpr glm::vec4 kShade{0.10f, 0.12f, 0.20f, 0.55f};  // behind popups
// Accent colours handed out in turn (category buttons).
glm::vec4 Accent(int i);
}  // namespace colors

// The smallest side of anything the player taps, in canvas units (1080x1920).
inline constexpr float kMinTouch = 120.0f;

// A UI object under `parent`.
engine::GameObject& Box(engine::World& world, engine::Transform* parent, const std::string& name);
// A UI object pinned at `anchor` (also its pivot), `pos` away from it, `size` large.
engine::GameObject& Placed(engine::World& world, engine::Transform* parent, const std::string& name,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// A UI object that fills its parent, inset by the offsets.
engine::GameObject& Filling(engine::World& world, engine::Transform* parent, const std::string& name,
                            glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});

// A sprite of the UI art ("Panel", "back", ...), with the nine-slice border its art sheet gives.
engine::Sprite UiSprite(engine::World& world, const std::string& name);
// The neutral picture shown where a picture is missing.
engine::Sprite PlaceholderSprite(engine::World& world);

// A plain (sprite "") or pictured image; sliced when its art has a border.
engine::Image& AddImage(engine::GameObject& go, const std::string& uiSprite, glm::vec4 color);
engine::Text& AddText(engine::GameObject& go, const std::string& text, float size, glm::vec4 color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
// A button on the object's image; `onClick` runs on every click.
engine::Button& AddButton(engine::GameObject& go, std::function<void()> onClick);

// A round coloured button with a white icon of the UI art.
engine::GameObject& IconButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               const std::string& icon, glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                               float size, std::function<void()> onClick);
// A rounded button with a label.
engine::GameObject& TextButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               const std::string& label, glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                               glm::vec2 size, std::function<void()> onClick);
// A full-screen shade that takes every touch, so nothing under a popup can be pressed.
engine::GameObject& Shade(engine::World& world, engine::Transform* parent, const std::string& name);

// What a popup shows: "Panel" (a shade, and a white "Card" in the middle with its title),
// built under `holder` and hidden until the popup opens.
struct PopupParts {
    engine::GameObject& panel;
    engine::GameObject& card;
};
PopupParts PopupCard(engine::World& world, engine::Transform& holder, glm::vec2 size, const std::string& title);

// A picture that fills its parent and rises from the bottom as its fill amount grows (a
// model's coloured picture over its uncoloured one).
engine::Image& AddRisingPicture(engine::World& world, engine::Transform& parent, const std::string& name,
                                glm::vec2 inset = {0, 0});

}  // namespace game::uikit
