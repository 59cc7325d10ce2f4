#include "game/app/settings_menu_builder.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/menu_animator.h"
#include "game/app/setting_controller.h"
#include "game/ui/text_sizes.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;

constexpr float kButton = 140.0f;
constexpr float kToggle = 132.0f;
constexpr float kGap = 18.0f;
// Each toggle's name under it, at the smallest text size; the widest name sets the column.
constexpr float kLabel = 40.0f;
constexpr float kColumn = 180.0f;
constexpr float kRow = kToggle + kLabel + kGap;
constexpr int kToggles = 6;
// The toggle pictures show at their native size: 128-pixel art at about 90 canvas units.
constexpr float kPicturePixelsPerUnit = 1.4f;

engine::Sprite Picture(engine::World& world, const std::string& name) {
    engine::Sprite s = UiSprite(world, name);
    s.pixelsPerUnit = kPicturePixelsPerUnit;
    return s;
}

using Side = SettingsMenuLayout::Side;

// The toggle with its name under it, in its place in the menu: row by row from the side of
// the button (the top row unless the menu opens above it).
engine::GameObject& Toggle(engine::World& world, engine::Transform& menu, const std::string& name,
                           const std::string& label, int index, glm::vec4 color, const SettingsMenuLayout& layout) {
    const int row = index / layout.columns, column = index % layout.columns;
    const float x = (float(column) - float(layout.columns - 1) * 0.5f) * kColumn;
    const bool fromTop = layout.side != Side::Above;
    const float y = fromTop ? -(kGap + float(row) * kRow) : kGap + kLabel + float(row) * kRow;
    engine::GameObject& go = Placed(world, &menu, name, {0.5f, fromTop ? 1.0f : 0.0f}, {x, y}, {kToggle, kToggle});
    AddImage(go, "ButtonRound", color);
    engine::GameObject& icon = Placed(world, &go.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {90, 90});
    AddImage(icon, "", colors::kWhite).raycastTarget = false;
    engine::GameObject& text = Placed(world, &go.transform(), "Label", {0.5f, 0.0f}, {0, -kLabel}, {kColumn, kLabel});
    AddText(text, label, kSmallestTextSize, colors::kInk, engine::TextAnchor::MiddleCenter, true).raycastTarget = false;
    AddButton(go, nullptr);
    return go;
}

// The menu's panel against the button's edge on its side; its pivot there is where it grows from.
engine::GameObject& MenuPanel(engine::World& world, engine::Transform& root, const SettingsMenuLayout& layout) {
    constexpr float kAway = 12.0f;
    const int rows = (kToggles + layout.columns - 1) / layout.columns;
    const glm::vec2 size{float(layout.columns) * kColumn + kGap, float(rows) * kRow + kGap};
    glm::vec2 anchor{0.5f, 0.0f}, pivot{0.5f, 1.0f}, offset{0.0f, -kAway};
    if (layout.side == Side::Above) anchor = {0.5f, 1.0f}, pivot = {0.5f, 0.0f}, offset = {0.0f, kAway};
    if (layout.side == Side::BelowRightwards) anchor = {0.0f, 0.0f}, pivot = {0.0f, 1.0f};
    engine::GameObject& menu = Placed(world, &root, "Menu", anchor, offset, size);
    auto& rt = engine::RectTransform::Of(menu);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(offset);
    AddImage(menu, "Panel", glm::vec4(1.0f, 1.0f, 1.0f, 0.92f));
    return menu;
}

}  // namespace

SettingController& BuildSettingsMenu(engine::World& world, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                                     SettingsMenuLayout layout) {
    layout.columns = std::clamp(layout.columns, 1, kToggles);
    engine::GameObject& root = Placed(world, &parent, "Setting", anchor, pos, {kButton, kButton});
    // Built inactive, so every reference is in place before the components wake.
    root.SetActive(false);

    engine::GameObject& menu = MenuPanel(world, root.transform(), layout);
    const auto toggle = [&](const char* name, const char* label, int index, glm::vec4 color) -> engine::GameObject& {
        return Toggle(world, menu.transform(), name, label, index, color, layout);
    };
    engine::GameObject& music = toggle("BtnMussic", "Music", 0, colors::kPurple);
    engine::GameObject& sound = toggle("BtnSound", "Sound", 1, colors::kTeal);
    engine::GameObject& haptic = toggle("BtnHaptic", "Vibrate", 2, colors::kPink);
    engine::GameObject& forgiving = toggle("BtnForgivingTaps", "Easy tap", 3, colors::kHeader);
    engine::GameObject& findRest = toggle("BtnFindRest", "Auto hint", 4, colors::kOrange);
    engine::GameObject& numbers = toggle("BtnColourNumbers", "Numbers", 5, colors::kPurple);

    engine::GameObject& button = IconButton(world, &root.transform(), "BtnSetting", "settings", colors::kHeader,
                                            {0.5f, 0.5f}, {0, 0}, kButton, nullptr);
    // The button fills the root; the menu comes after it in drawing order, over the screen below.
    button.transform().SetSiblingIndex(0);

    auto& animator = root.AddComponent<MenuAnimator>();
    animator.menu = menu.id();
    auto& settings = root.AddComponent<SettingController>();
    settings.UIMussic = Picture(world, "music");
    settings.UILockMussic = Picture(world, "music_off");
    settings.UISound = Picture(world, "sound_on");
    settings.UILockSound = Picture(world, "sound_off");
    settings.UIHaptic = Picture(world, "vibrate");
    settings.UILockHaptic = Picture(world, "vibrate_off");
    settings.btnMussic = music.id();
    settings.btnSound = sound.id();
    settings.UIForgivingTaps = Picture(world, "forgiving_tap");
    settings.UILockForgivingTaps = Picture(world, "forgiving_tap_off");
    settings.btnHaptic = haptic.id();
    settings.btnForgivingTaps = forgiving.id();
    settings.UIFindRest = Picture(world, "find_rest");
    settings.UILockFindRest = Picture(world, "find_rest_off");
    settings.btnFindRest = findRest.id();
    settings.UIColourNumbers = Picture(world, "colour_numbers");
    settings.UILockColourNumbers = Picture(world, "colour_numbers_off");
    settings.btnColourNumbers = numbers.id();
    settings.btnSetting = button.id();
    settings.animator = &animator;
    root.SetActive(true);
    return settings;
}

}  // namespace game
