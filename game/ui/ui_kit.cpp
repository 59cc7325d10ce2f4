/*
 * Supplies the building blocks the screens are assembled from: placed and stretched objects,
 * images, texts, buttons, shades and popup cards. The larger helpers are made of the smaller ones,
 * so a change to Placed, Filling, AddImage or AddText reaches all that is built on them. Pictures
 * go through UiSprite, which takes the nine-slice border from the world's UiArt and falls back to
 * a generated placeholder when the picture does not load. UiArt is the only state kept here; it
 * holds the borders and the placeholder's texture id for its world.
 */
#include "game/ui/ui_kit.h"

#include <map>

#include "engine/core/subsystem.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/image_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/text_sizes.h"

namespace game::uikit {

namespace {

// The nine-slice borders of the UI art, read once per world from its art sheet.
class UiArt : public engine::Subsystem {
public:
    explicit UiArt(engine::World& world) : Subsystem(world) {}

    // Reads the art sheet on the first request. A name without a usable border gives zeros, which
    // AddImage takes to mean "do not slice".
    glm::vec4 Border(const std::string& name) {
        if (!loaded_) Load();
        auto it = borders_.find(name);
        return it == borders_.end() ? glm::vec4(0.0f) : it->second;
    }
    // Kept here so that a world reuses one generated texture. The flag is needed because the id
    // starts out as the white texture, which would otherwise pass for a finished placeholder.
    engine::TextureId placeholder = engine::kWhiteTexture;
    bool placeholderMade = false;

private:
    void Load() {
        // Set before the read, so a missing sheet is tried and logged once rather than on every
        // lookup.
        loaded_ = true;
        std::string error;
        auto doc = world().Get<engine::ResourceStore>().ReadJson("Sprites/UI/ui_art.json", &error);
        if (!doc) {
            engine::Log().warn("ui: no art sheet ({}); pictures are drawn unsliced", error);
            return;
        }
        const auto& j = *doc;
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An entry that is not an object, or has no "border", becomes a null value here and is
            // skipped by the array check below.
            const auto& b = it.value().is_object() ? it.value().value("border", nlohmann::ordered_json()) : nlohmann::ordered_json();
            if (!b.is_array() || b.size() != 4) continue;
            glm::vec4 v(0.0f);
            // One bad number drops the whole border: [12, "x", 12, 12] is not stored, and that
            // picture is drawn unsliced instead of with a half-filled border.
            bool ok = true;
            for (int i = 0; i < 4; ++i) {
                if (!b[size_t(i)].is_number()) ok = false;
                else v[i] = b[size_t(i)].get<float>();
            }
            if (ok) borders_[it.key()] = v;
        }
    }

    bool loaded_ = false;
    std::map<std::string, glm::vec4> borders_;
};

}  // namespace

glm::vec4 colors::Accent(int i) {
    static constexpr glm::vec4 kAccents[] = {kOrange, kTeal, kPink, kGreen, kPurple, kYellow};
    constexpr int n = int(std::size(kAccents));
    // Wraps in both directions, since % keeps the sign in C++: 7 gives 1 (teal), and -1 gives (-1
    // + 6) % 6 = 5 (yellow).
    return kAccents[((i % n) + n) % n];
}

// Placed and Filling use the RectTransform of the object made here without a null check, so
// whatever this returns must have one.
engine::GameObject& Box(engine::World& world, engine::Transform* parent, const std::string& name) {
    return engine::CreateUiObject(world, name, parent);
}

engine::GameObject& Placed(engine::World& world, engine::Transform* parent, const std::string& name,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    engine::GameObject& go = Box(world, parent, name);
    go.GetComponent<engine::RectTransform>()->Place(anchor, pos, size);
    return go;
}

// offsetMin moves the lower left corner and offsetMax the upper right one, so an inset needs a
// positive min and a negative max, as in {16, 8}, {-16, -8}.
engine::GameObject& Filling(engine::World& world, engine::Transform* parent, const std::string& name,
                            glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::GameObject& go = Box(world, parent, name);
    go.GetComponent<engine::RectTransform>()->Stretch(offsetMin, offsetMax);
    return go;
}

engine::Sprite UiSprite(engine::World& world, const std::string& name) {
    const glm::vec4 border = world.Get<UiArt>().Border(name);
    engine::Sprite s = engine::LoadSprite(world, "Sprites/UI/" + name, border);
    return s.valid() ? s : PlaceholderSprite(world);
}

engine::Sprite PlaceholderSprite(engine::World& world) {
    auto& art = world.Get<UiArt>();
    auto& images = world.Get<engine::ImageStore>();
    // The texture is made again when the image store no longer has the cached id, so a stale id is
    // never turned into a sprite.
    if (!art.placeholderMade || !images.Get(art.placeholder)) {
        // A soft grey card with a lighter centre: neutral, clearly "no picture".
        constexpr int n = 32;
        std::vector<uint8_t> px(size_t(n * n * 4));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const bool edge = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
                const uint8_t v = edge ? 176 : 214;
                // Four bytes per pixel, row by row: x = 2, y = 1 starts at byte (32 + 2) * 4 =
                // 136.
                uint8_t* p = &px[size_t((y * n + x) * 4)];
                p[0] = v;
                p[1] = v;
                p[2] = uint8_t(v + 6);
                p[3] = 255;
            }
        }
        art.placeholder = images.Create("ui/placeholder", n, n, std::move(px));
        art.placeholderMade = true;
    }
    return engine::Sprite::FromTexture(images, art.placeholder);
}

// An empty name skips the sprite lookup and leaves a plain coloured rectangle. raycastTarget keeps
// the component's default, so callers turn it off on pictures that must not take presses.
engine::Image& AddImage(engine::GameObject& go, const std::string& uiSprite, glm::vec4 color) {
    auto& image = go.AddComponent<engine::Image>();
    if (!uiSprite.empty()) {
        engine::Sprite s = UiSprite(go.world(), uiSprite);
        image.SetSprite(s);
        if (s.border != glm::vec4(0.0f)) image.SetType(engine::Image::Type::Sliced);
    }
    image.SetColor(color);
    return image;
}

engine::Text& AddText(engine::GameObject& go, const std::string& text, float size, glm::vec4 color,
                      engine::TextAnchor alignment, bool bold) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(alignment);
    if (bold) t.SetFontStyle(engine::FontStyle::Bold);
    // Labels let presses through to the button or strip they lie on.
    t.raycastTarget = false;
    return t;
}

// An empty callback leaves the button without a listener. The connection is not handed back, so
// whatever the callback captures must stay valid for as long as the button can be clicked.
engine::Button& AddButton(engine::GameObject& go, std::function<void()> onClick) {
    auto& b = go.AddComponent<engine::Button>();
    if (onClick) b.onClick.ConnectForever(std::move(onClick));
    return b;
}

engine::GameObject& IconButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               const std::string& icon, glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                               float size, std::function<void()> onClick) {
    // Raised before anything is derived from it, so the icon scales with the real button: a size
    // of 80 becomes 120, with insets of 24 and a glyph 72 wide.
    size = std::max(size, kMinTouch);
    engine::GameObject& go = Placed(world, parent, name, anchor, pos, {size, size});
    AddImage(go, "ButtonRound", color);
    engine::GameObject& glyph = Filling(world, &go.transform(), "Icon", {size * 0.2f, size * 0.2f},
                                        {-size * 0.2f, -size * 0.2f});
    AddImage(glyph, icon, colors::kWhite).raycastTarget = false;
    AddButton(go, std::move(onClick));
    return go;
}

engine::GameObject& TextButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               const std::string& label, glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                               glm::vec2 size, std::function<void()> onClick) {
    // Each side is raised on its own: 420 x 90 becomes 420 x 120. The label then starts at 0.42 of
    // the height, 50.4 for that button and 64 at most, so it begins above the size it may shrink
    // to.
    size = glm::max(size, glm::vec2(kMinTouch));
    engine::GameObject& go = Placed(world, parent, name, anchor, pos, size);
    AddImage(go, "Button", color);
    engine::GameObject& text = Filling(world, &go.transform(), "Label", {16, 8}, {-16, -8});
    // A long label ("Network settings") shrinks to fit rather than running over the edges.
    AddText(text, label, std::min(64.0f, size.y * 0.42f), colors::kWhite, engine::TextAnchor::MiddleCenter, true)
        .SetShrinkToFit(kSmallestTextSize);
    AddButton(go, std::move(onClick));
    return go;
}

// Unlike the decorative images, this one keeps its raycastTarget as it comes, because it has to
// take the presses.
engine::GameObject& Shade(engine::World& world, engine::Transform* parent, const std::string& name) {
    engine::GameObject& go = Filling(world, parent, name);
    AddImage(go, "", colors::kShade);
    return go;
}

PopupParts PopupCard(engine::World& world, engine::Transform& holder, glm::vec2 size, const std::string& title) {
    engine::GameObject& panel = Filling(world, &holder, "Panel");
    // Made before the card, so the card comes later among the panel's children; nothing else here
    // sets their order.
    Shade(world, &panel.transform(), "Shade");
    engine::GameObject& card = Placed(world, &panel.transform(), "Card", {0.5f, 0.5f}, {0, 0}, size);
    AddImage(card, "Panel", colors::kWhite);
    // 110 units stay free on either side of the title.
    engine::GameObject& t = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -60}, {size.x - 220, 110});
    AddText(t, title, 76, colors::kInk, engine::TextAnchor::MiddleCenter, true);
    // Hiding the panel hides the shade and the card with it, so opening the popup takes only
    // activating the returned panel.
    panel.SetActive(false);
    return {panel, card};
}

// One inset serves all four sides because it is negated for the upper right corner. The image has
// no sprite yet, and with a fill amount of 0 nothing shows until the caller sets both.
engine::Image& AddRisingPicture(engine::World& world, engine::Transform& parent, const std::string& name,
                                glm::vec2 inset) {
    engine::GameObject& go = Filling(world, &parent, name, inset, -inset);
    auto& img = AddImage(go, "", colors::kWhite);
    img.SetPreserveAspect(true);
    img.SetType(engine::Image::Type::Filled);
    img.SetFillMethod(engine::Image::FillMethod::Vertical);
    img.SetFillOrigin(engine::Image::kOriginBottom);
    img.SetFillAmount(0);
    img.raycastTarget = false;
    return img;
}

}  // namespace game::uikit
