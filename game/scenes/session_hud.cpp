#include "game/scenes/session_hud.h"

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/colour_numbers.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/selection/process_controller.h"
#include "game/ui/text_sizes.h"

namespace game {

namespace {

constexpr float kBarHeight = 220.0f;
constexpr glm::vec4 kPanelTint{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kFillTint{0.35f, 0.8f, 0.45f, 1.0f};
constexpr glm::vec4 kInk{0.2f, 0.2f, 0.3f, 1.0f};

engine::GameObject& Ui(engine::World& world, const std::string& name, engine::Transform& parent, bool active = true) {
    engine::GameObject& go = engine::CreateUiObject(world, name, &parent);
    go.SetActive(active);
    return go;
}

engine::Image& AddImage(engine::GameObject& go, const engine::Sprite& sprite, glm::vec4 color) {
    auto& img = go.AddComponent<engine::Image>();
    img.SetSprite(sprite);
    if (sprite.border != glm::vec4(0.0f)) img.SetType(engine::Image::Type::Sliced);
    img.SetColor(color);
    return img;
}

engine::Text& AddText(engine::GameObject& go, const std::string& text, float size, engine::TextAnchor align) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(align);
    t.SetColor(kInk);
    t.raycastTarget = false;
    return t;
}

// A round button with an icon, pinned at `anchor`.
engine::Button& IconButton(engine::World& world, const std::string& name, engine::Transform& parent,
                           glm::vec2 anchor, glm::vec2 pos, const engine::Sprite& round, const engine::Sprite& icon,
                           bool active = true) {
    engine::GameObject& go = Ui(world, name, parent, active);
    engine::RectTransform::Of(go).Place(anchor, pos, {150, 150});
    auto& bg = AddImage(go, round, glm::vec4(1.0f));
    auto& button = go.AddComponent<engine::Button>();
    button.SetTargetGraphic(&bg);
    // A button whose look is built by its owner has no icon of its own: an empty sprite would
    // draw as a solid square over it.
    if (!icon.valid()) return button;
    engine::GameObject& iconGo = Ui(world, "Icon", go.transform());
    engine::RectTransform::Of(iconGo).Stretch({25, 25}, {-25, -25});
    AddImage(iconGo, icon, kInk).raycastTarget = false;
    return button;
}

// A hint with a short text, pinned at `anchor`.
engine::ObjectId Hint(engine::World& world, const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                      glm::vec2 pos, const std::string& text, const engine::Sprite& panel) {
    engine::GameObject& go = Ui(world, name, parent, false);
    engine::RectTransform::Of(go).Place(anchor, pos, {520, 130});
    AddImage(go, panel, kPanelTint).raycastTarget = false;
    engine::GameObject& label = Ui(world, "Text", go.transform());
    engine::RectTransform::Of(label).Stretch({20, 10}, {-20, -10});
    AddText(label, text, 48, engine::TextAnchor::MiddleCenter);
    return go.id();
}

// One bucket: its round face in its colour, the selection ring just outside it, the tick of a
// finished colour, and the badge with what is left in the corner the round face leaves free.
ItemColorBucket& Bucket(engine::World& world, int colour, engine::Transform& row, const engine::Sprite& round) {
    engine::GameObject& b = Ui(world, "Bucket_" + std::to_string(colour), row, false);
    engine::RectTransform::Of(b).SetSizeDelta({ItemColorBucket::kSize, ItemColorBucket::kSize});
    auto& icon = AddImage(b, round, glm::vec4(1.0f));
    auto& button = b.AddComponent<engine::Button>();
    auto& item = b.AddComponent<ItemColorBucket>();
    item.imgIcon = &icon;
    item.btnOnClick = &button;

    // The colour's number on its shape; the bar fills them in once it knows the model's colours.
    engine::GameObject& mark = Ui(world, "Mark", b.transform(), false);
    engine::RectTransform::Of(mark).Stretch({18, 18}, {-18, -18});
    auto& shape = AddImage(mark, engine::Sprite{}, glm::vec4(1.0f, 1.0f, 1.0f, BucketFace::kShapeAlpha));
    shape.raycastTarget = false;
    engine::GameObject& numberGo = Ui(world, "Number", mark.transform());
    engine::RectTransform::Of(numberGo).Stretch({-10, 0}, {10, 0});
    auto& number = AddText(numberGo, "", 36, engine::TextAnchor::MiddleCenter);
    number.SetFontStyle(engine::FontStyle::Bold);
    item.face.mark = mark.id();
    item.face.shape = &shape;
    item.face.number = &number;

    const float m = ItemColorBucket::kRingMargin;
    engine::GameObject& ring = Ui(world, "Ring", b.transform(), false);
    engine::RectTransform::Of(ring).Stretch({-m, -m}, {m, m});
    item.face.ringImage = &AddImage(ring, engine::LoadSprite(world, "Sprites/UI/ring"), kInk);
    item.face.ringImage->raycastTarget = false;
    item.face.ring = ring.id();

    engine::GameObject& tick = Ui(world, "Tick", b.transform(), false);
    engine::RectTransform::Of(tick).Stretch({28, 28}, {-28, -28});
    AddImage(tick, engine::LoadSprite(world, "Sprites/UI/done_tick"), glm::vec4(kInk.r, kInk.g, kInk.b, 0.7f))
        .raycastTarget = false;
    item.face.tick = tick.id();

    // A pill that widens with the digits; a white rim keeps it clear on a dark bucket.
    const engine::Sprite pill = engine::LoadSprite(world, "Sprites/UI/Bar", {24, 24, 24, 24});
    engine::GameObject& badge = Ui(world, "Badge", b.transform(), false);
    auto& badgeRt = engine::RectTransform::Of(badge);
    badgeRt.Place({1.0f, 1.0f}, {-4, -2}, {BucketFace::BadgeWidth(1), BucketFace::kBadgeHeight});
    badgeRt.SetPivot({1.0f, 0.5f});
    AddImage(badge, pill, glm::vec4(1.0f)).raycastTarget = false;
    engine::GameObject& inner = Ui(world, "Disc", badge.transform());
    engine::RectTransform::Of(inner).Stretch({4, 4}, {-4, -4});
    AddImage(inner, pill, kInk).raycastTarget = false;
    engine::GameObject& count = Ui(world, "Count", badge.transform());
    engine::RectTransform::Of(count).Stretch({-6, 0}, {6, 0});
    auto& text = AddText(count, "", kSmallestTextSize, engine::TextAnchor::MiddleCenter);
    text.SetColor(glm::vec4(1.0f));
    text.SetFontStyle(engine::FontStyle::Bold);
    item.face.badge = badge.id();
    item.face.count = &text;
    return item;
}

}  // namespace

SessionHud BuildSessionHud(engine::World& world, int paletteSize) {
    const engine::Sprite round = engine::LoadSprite(world, "Sprites/UI/ButtonRound");
    const engine::Sprite panel = engine::LoadSprite(world, "Sprites/UI/Panel", {40, 40, 40, 40});
    SessionHud h;

    engine::GameObject& canvasGo = engine::CreateUiObject(world, "SessionCanvas");
    h.canvas = &canvasGo.AddComponent<engine::Canvas>();
    engine::Transform& root = canvasGo.transform();

    // The input area, behind every control: an invisible hit target, so a finger that lands
    // on a control is the control's and one that lands anywhere else is the area's.
    engine::GameObject& inputGo = Ui(world, "InputController", root, false);
    engine::RectTransform::Of(inputGo).Stretch();
    AddImage(inputGo, {}, glm::vec4(0.0f));
    auto& input = inputGo.AddComponent<InputController>();
    h.inputArea = &input;

    engine::GameObject& processGo = Ui(world, "Process", root);
    engine::RectTransform::Of(processGo).Place({0.5f, 1.0f}, {0, -130}, {760, 56});
    h.progressBar = &processGo.AddComponent<ProcessController>();

    // Auto-fill: the on button with its cooldown, and the off button in its place.
    const glm::vec2 autoFillAt{-110, kBarHeight + 130};
    engine::Button& onButton = IconButton(world, "BtnAutoFillTestOn", root, {1.0f, 0.0f}, autoFillAt, round,
                                          engine::Sprite{}, false);
    auto& cooldown = onButton.gameObject().AddComponent<ButtonCooldown>();
    cooldown.ButtonAutofill = &onButton;
    // The cooldown's faint track lies under the ready look, which covers it.
    const engine::Sprite ringSprite = engine::LoadSprite(world, "Sprites/UI/ring");
    engine::GameObject& track = Ui(world, "ImageCooldownTrack", onButton.transform());
    engine::RectTransform::Of(track).Stretch({10, 10}, {-10, -10});
    AddImage(track, ringSprite, glm::vec4(kInk.r, kInk.g, kInk.b, 0.15f)).raycastTarget = false;
    // Ready: a white wand on a face in the ring's green, as inviting as the other round
    // buttons (a white face with a grey track read as a button switched off).
    engine::GameObject& ready = Ui(world, "GroupImg", onButton.transform());
    engine::RectTransform::Of(ready).Stretch();
    AddImage(ready, round, kFillTint).raycastTarget = false;
    engine::GameObject& wand = Ui(world, "Icon", ready.transform());
    engine::RectTransform::Of(wand).Stretch({25, 25}, {-25, -25});
    AddImage(wand, engine::LoadSprite(world, "Sprites/UI/auto_fill"), glm::vec4(1.0f)).raycastTarget = false;
    cooldown.GroupImg = ready.id();
    // The cooldown: the time left as a ring filled round, white seconds with a shadow on a
    // dark disc inside the ring (white on the white button would not read).
    engine::GameObject& ring = Ui(world, "ImageCooldown", onButton.transform());
    engine::RectTransform::Of(ring).Stretch({10, 10}, {-10, -10});
    auto& ringImg = AddImage(ring, ringSprite, kFillTint);
    ringImg.SetType(engine::Image::Type::Filled);
    ringImg.SetFillMethod(engine::Image::FillMethod::Radial360);
    ringImg.SetFillAmount(1.0f);
    ringImg.raycastTarget = false;
    cooldown.imageCooldown = ring.id();
    engine::GameObject& seconds = Ui(world, "TextCooldown", onButton.transform());
    engine::RectTransform::Of(seconds).Stretch();
    engine::GameObject& disc = Ui(world, "Disc", seconds.transform());
    engine::RectTransform::Of(disc).Stretch({30, 30}, {-30, -30});
    AddImage(disc, round, glm::vec4(kInk.r, kInk.g, kInk.b, 0.88f)).raycastTarget = false;
    engine::GameObject& shadow = Ui(world, "Shadow", seconds.transform());
    engine::RectTransform::Of(shadow).Stretch({3, -4}, {3, -4});
    AddText(shadow, "", 64, engine::TextAnchor::MiddleCenter).SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    engine::GameObject& digits = Ui(world, "Digits", seconds.transform());
    engine::RectTransform::Of(digits).Stretch();
    AddText(digits, "", 64, engine::TextAnchor::MiddleCenter).SetColor(glm::vec4(1.0f));
    cooldown.textCooldown = seconds.id();
    h.autoFillOn = &cooldown;
    h.autoFillOff = IconButton(world, "BtnAutoFillTestOff", root, {1.0f, 0.0f}, autoFillAt, round,
                               engine::LoadSprite(world, "Sprites/UI/stop"), false)
                        .gameObject()
                        .id();

    // The bucket bar along the bottom: a strip that scrolls when the buckets do not fit.
    engine::GameObject& strip = Ui(world, "ColorBucket", root);
    auto& stripRt = engine::RectTransform::Of(strip);
    stripRt.SetAnchors({0, 0}, {1, 0});
    stripRt.SetPivot({0.5f, 0.0f});
    stripRt.SetSizeDelta({0, kBarHeight});
    stripRt.SetAnchoredPosition({0, 0});
    strip.AddComponent<engine::RectMask2D>();
    auto& scroll = strip.AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    auto& buckets = strip.AddComponent<ColorBucketController>();
    engine::GameObject& content = Ui(world, "Content", strip.transform());
    auto& contentRt = engine::RectTransform::Of(content);
    contentRt.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRt.SetPivot({0, 0.5f});
    contentRt.SetSizeDelta({ColorBucketController::kScreenWidth, kBarHeight});
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    // A selected bucket grows and wears its ring inside the gap, never over a neighbour, and
    // the ends leave the same room so the first and the last are never cut by the strip's edge.
    row.spacing = ItemColorBucket::kGap;
    const float edge = ItemColorBucket::kGap;
    row.padding = {edge, edge, 35, 35};
    // From the left edge, so the front of the bar is where it starts.
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    buckets.horizontalLayoutGroup = &row;
    buckets.contentSizeFitter = &fitter;
    scroll.SetContent(&contentRt);
    for (int n = 0; n < paletteSize; ++n) buckets.ColorBucket.push_back(&Bucket(world, n, content.transform(), round));
    for (int s = 0; s < ColourNumbers::kShapes; ++s)
        buckets.shapeSprites.push_back(engine::LoadSprite(world, "Sprites/UI/shape_" + std::to_string(s)));
    h.bucketBar = &buckets;

    // Just above the tray, between the buttons at its corners: where no part is framed, so
    // the hints never cover what they ask the player to tap or turn.
    const glm::vec2 overTray{0.5f, 0.0f}, hintAt{0, kBarHeight + 160};
    h.tutHandClick = Hint(world, "tut_Hand_Click", root, overTray, hintAt, "Tap to colour", panel);
    h.tutHandRotate = Hint(world, "tut_Hand_Rotate", root, overTray, hintAt, "Drag to turn", panel);
    h.tutButtonAutofill =
        Hint(world, "tut_Button_Autofill", root, {1.0f, 0.0f}, {-380, kBarHeight + 130}, "Auto-fill", panel);

    // Over everything of this canvas while a picker is open.
    engine::GameObject& block = Ui(world, "bloeckPanel", root, false);
    engine::RectTransform::Of(block).Stretch();
    AddImage(block, engine::Sprite{}, glm::vec4(0, 0, 0, 0.35f));
    h.blockPanel = block.id();
    return h;
}

}  // namespace game
