/*
 * Builds the no-connection screen: a root that carries the PanelNoInternet component, and under it
 * a content object with the shade and the card. The component is handed the session, the content,
 * the button and the hint, and the button calls back into it.
 */
#include "game/app/connectivity_gate_builder.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/panel_no_internet.h"
#include "game/ui/ui_kit.h"

namespace game {

using namespace uikit;
using engine::TextAnchor;

PanelNoInternet& BuildConnectivityGate(engine::World& world, engine::Transform& canvas,
                                       engine::Handle<GamePlayController> session) {
    engine::GameObject& root = Filling(world, &canvas, "PanelNoInternet");
    auto& gate = root.AddComponent<PanelNoInternet>();
    gate._gamePlayController = session;

    // The component sits on the root and only this child is switched off, so hiding the screen
    // leaves the component's own object active.
    engine::GameObject& content = Filling(world, &root.transform(), "Content");
    // Opaque enough that the game under it reads as waiting, and it takes every touch.
    AddImage(content, "", glm::vec4(0.16f, 0.20f, 0.32f, 0.92f));
    engine::GameObject& card = Placed(world, &content.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {880, 1000});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& badge = Placed(world, &card.transform(), "Icon", {0.5f, 1.0f}, {0, -70}, {240, 240});
    AddImage(badge, "ButtonRound", colors::kOrange).raycastTarget = false;
    engine::GameObject& glyph = Filling(world, &badge.transform(), "Glyph", {50, 50}, {-50, -50});
    AddImage(glyph, "pause", colors::kWhite).raycastTarget = false;
    engine::GameObject& title = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -340}, {780, 110});
    AddText(title, "No connection", 76, colors::kInk, TextAnchor::MiddleCenter, true);
    engine::GameObject& body = Placed(world, &card.transform(), "Body", {0.5f, 1.0f}, {0, -460}, {760, 200});
    AddText(body, "The game needs the internet. Connect to a network and it carries on right where you left it.",
            46, colors::kSoftInk, TextAnchor::UpperCenter);
    engine::GameObject& hint = Placed(world, &card.transform(), "Hint", {0.5f, 0}, {0, 250}, {760, 120});
    // Starts empty; the component reaches it through txtHint.
    AddText(hint, "", 40, colors::kPink, TextAnchor::MiddleCenter);
    // The button keeps a handle, not a reference, so a press after the panel is gone does nothing.
    engine::Handle<PanelNoInternet> ref(&gate);
    gate.btnOk = TextButton(world, &card.transform(), "BtnOk", "Network settings", colors::kTeal, {0.5f, 0},
                            {0, 80}, {740, 150}, [ref] {
                                if (auto* g = ref.Get()) g->OnBtnOkClicked();
                            }).id();
    gate._content = content.id();
    gate.txtHint = hint.id();
    // Switched off last, so the caller gets a screen that is fully built but hidden.
    content.SetActive(false);
    return gate;
}

}  // namespace game
