/*
 * Builds the tips popup as a tree of UI objects and leaves it hidden: a shade, a card with a
 * title, a clipped strip holding one page per tip, and an empty row for the dots. Tips() supplies
 * the content, BuildPage turns each entry into a page and appends its id to the pager's list, and
 * BuildTipsPopup then gives the pager its spacings, dot factory, sprites and colours. The pages
 * are all built at the same place in the strip; the spacing is only handed over as a setting.
 */
#include "game/ui/tips_popup_builder.h"

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/keyboard_play.h"
#include "game/selection/scroll_view_script.h"
#include "game/ui/item_tut.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

constexpr glm::vec2 kCardSize{900, 1100};
// The strip is 900 - 60 - 60 = 780 wide, so at this spacing the next page starts 960 from the
// card's left edge, 60 past its right one. Change it together with kCardSize.x.
constexpr float kPageSpacing = 900.0f;  // one card width: the next page waits outside the card
constexpr float kDotSpacing = 56.0f;
constexpr float kDotSize = 28.0f;

struct Tip {
    const char* name;
    const char* icon;
    glm::vec4 color;
    std::string text;
};

// Builds the list anew on each call, because the last text comes from a function; that is also why
// text is a std::string while name and icon can point at literals.
std::vector<Tip> Tips() {
    return {
    {"Page", "palette", colors::kPink,
     "Pick a colour in the tray, then tap or drag over the glowing marbles. A marble drops onto each one of "
     "that colour under your finger."},
    {"Page2", "view_reset", colors::kTeal,
     "Drag with one finger to turn the model. Pinch, or use the mouse wheel, to zoom. The frame button "
     "brings the view back."},
    {"Page3", "auto_fill", colors::kPurple,
     "Stuck? The wand button colours the current part by itself. It needs a short rest before the next use."},
    {"Page4", "settings", colors::kOrange, KeyboardPlayHelp()},
    };
}

void BuildPage(engine::World& world, engine::Transform& strip, const Tip& tip, std::vector<engine::ObjectId>& pages) {
    engine::GameObject& page = Filling(world, &strip, tip.name);
    auto& item = page.AddComponent<ItemTuT>();
    engine::GameObject& badge = Placed(world, &page.transform(), "Icon", {0.5f, 1.0f}, {0, -10}, {220, 220});
    AddImage(badge, "ButtonRound", tip.color).raycastTarget = false;
    engine::GameObject& glyph = Filling(world, &badge.transform(), "Glyph", {45, 45}, {-45, -45});
    AddImage(glyph, tip.icon, colors::kWhite).raycastTarget = false;
    // The insets keep the text clear of its neighbours: the badge ends 10 + 220 = 230 below the
    // top (the text starts at 270), and the button ends 40 + 140 = 180 above the bottom (the text
    // stops at 250).
    engine::GameObject& text = Filling(world, &page.transform(), "Text", {10, 250}, {-10, -270});
    AddText(text, tip.text, 50, colors::kInk, TextAnchor::UpperCenter);
    // The click handler outlives this call, so it holds a handle and checks it on each click
    // instead of keeping a bare reference.
    engine::Handle<ItemTuT> itemRef(&item);
    item.BtnClose = TextButton(world, &page.transform(), "BtnClose", "Got it", colors::kGreen, {0.5f, 0}, {0, 40},
                               {420, 140}, [itemRef] {
                                   if (auto* s = itemRef.Get()) s->OnClickClose();
                               }).id();
    pages.push_back(page.id());
}

}  // namespace

engine::GameObject& BuildTipsPopup(engine::World& world, engine::Transform& parent) {
    engine::GameObject& tips = Filling(world, &parent, "PopupTuT");
    Shade(world, &tips.transform(), "Shade");
    engine::GameObject& card = Placed(world, &tips.transform(), "Card", {0.5f, 0.5f}, {0, 0}, kCardSize);
    AddImage(card, "Panel", colors::kWhite);
    // The card clips the pages, so only the current one shows.
    card.AddComponent<engine::RectMask2D>();
    engine::GameObject& title = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -80}, {kCardSize.x - 80, 110});
    AddText(title, "Tips", 76, colors::kInk, TextAnchor::MiddleCenter, true);

    // Leaves room for the title, which ends 80 + 110 = 190 below the card's top, and for the dots,
    // which end 50 + 28 = 78 above its bottom.
    engine::GameObject& strip = Filling(world, &card.transform(), "Pages", {60, 110}, {-60, -210});
    // The strip takes presses anywhere on its pages (the texts and pictures let them through).
    AddImage(strip, "", glm::vec4(1, 1, 1, 0));
    auto& pager = strip.AddComponent<ScrollViewScript>();
    // The order of the tips becomes the order of the ids in pager.objects.
    for (const Tip& tip : Tips()) BuildPage(world, strip.transform(), tip, pager.objects);

    engine::GameObject& dots = Placed(world, &card.transform(), "Indicators", {0.5f, 0}, {0, 50}, {400, kDotSize});
    pager.objectsParent = strip.id();
    pager.positionIndicatorsParent = dots.id();
    pager.twoObjectsDistance = kPageSpacing;
    pager.distanceBetweenIndicators = kDotSpacing;
    pager.minDistanceToScroll = 120.0f;
    // The dot factory is stored in the pager and can run after this function returns, so it
    // captures a pointer to the world by value; the world must outlive it.
    engine::World* w = &world;
    pager.indicatorPrefabRef = [w](engine::Transform& at) -> engine::GameObject& {
        engine::GameObject& dot = Placed(*w, &at, "Dot", {0.5f, 0.5f}, {0, 0}, {kDotSize, kDotSize});
        AddImage(dot, "ButtonRound", colors::kWhite).raycastTarget = false;
        return dot;
    };
    // Both states use the same round sprite, so only the two colours below tell the current dot
    // from the rest.
    pager.blankSpriteRef = UiSprite(world, "ButtonRound");
    pager.SelectedSpriteRef = UiSprite(world, "ButtonRound");
    pager.blankColor = glm::vec4(0.80f, 0.82f, 0.88f, 1.0f);
    pager.selectedColor = colors::kOrange;
    tips.SetActive(false);
    return tips;
}

}  // namespace game
