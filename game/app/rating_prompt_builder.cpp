/*
 * Assembles the rating panel and the review dialog as trees of UI objects, then stores the ids of
 * the objects made in the components that drive them. BuildRatingPrompt makes the holder, its
 * hidden content and the card, has both steps built on that card, links panel and HUD to each
 * other, and last builds the review dialog on the canvas. Button callbacks hold handles instead of
 * pointers, so a tap that arrives after its component is gone does nothing.
 */
#include "game/app/rating_prompt_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/in_app_review.h"
#include "game/app/panel_rating.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

constexpr float kStar = 130.0f;
// Distance from one star's start to the next, not the space between them: 150 - 130 leaves 20
// units between neighbours.
constexpr float kStarGap = 150.0f;

// Anchored to the parent's top centre, so a negative `y` moves the title down from the top edge.
engine::GameObject& Title(engine::World& world, engine::Transform& parent, const std::string& text, float y) {
    engine::GameObject& t = Placed(world, &parent, "Title", {0.5f, 1.0f}, {0, y}, {760, 110});
    AddText(t, text, 70, colors::kInk, TextAnchor::MiddleCenter, true);
    return t;
}

engine::GameObject& Line(engine::World& world, engine::Transform& parent, const std::string& text, float y) {
    engine::GameObject& t = Placed(world, &parent, "Text", {0.5f, 1.0f}, {0, y}, {760, 130});
    AddText(t, text, 44, colors::kSoftInk, TextAnchor::UpperCenter);
    return t;
}

// Builds the step that is left active, so it is the one seen when the panel's content is first
// switched on.
void BuildStepOne(engine::World& world, engine::Transform& card, PanelRating& panel) {
    engine::Handle<PanelRating> ref(&panel);
    engine::GameObject& step = Filling(world, &card, "Step1");
    Title(world, step.transform(), "Having fun?", -70);
    Line(world, step.transform(), "Tap the stars to rate it.", -190);
    engine::GameObject& row = Placed(world, &step.transform(), "Stars", {0.5f, 1.0f}, {0, -330}, {5 * kStarGap, kStar});
    for (int i = 0; i < 5; ++i) {
        // Offsets from the row's left edge are 150 * i + 10, giving 10, 160, 310, 460 and 610. The
        // 10 is half of the 20-unit space, which centres each star in its own 150-unit slot of the
        // 750-unit row.
        engine::GameObject& star = Placed(world, &row.transform(), "Star" + std::to_string(i + 1), {0, 0.5f},
                                          {kStarGap * float(i) + (kStarGap - kStar) / 2, 0}, {kStar, kStar});
        AddImage(star, "star", panel._silverStar);
        // `i` is captured by value, so each star keeps its own index. The panel receives 0 to 4,
        // while the object names run from Star1 to Star5.
        AddButton(star, [ref, i] {
            if (auto* p = ref.Get()) p->OnChooseStar(i);
        });
        // Pushed in loop order, so a star's position in _btnArray equals the index its button
        // passes to OnChooseStar.
        panel._btnArray.push_back(star.id());
    }
    panel._btnRate = TextButton(world, &step.transform(), "BtnRate", "Rate", colors::kGreen, {0.5f, 0}, {0, 250},
                                {520, 140}, [ref] {
                                    if (auto* p = ref.Get()) p->OnClickRate();
                                }).id();
    panel._btnLater = TextButton(world, &step.transform(), "BtnLater", "Later", colors::kTeal, {0.5f, 0}, {-140, 70},
                                 {250, 130}, [ref] {
                                     if (auto* p = ref.Get()) p->OnClickLater();
                                 }).id();
    panel._btnNever = TextButton(world, &step.transform(), "BtnNever", "Never", colors::kSoftInk, {0.5f, 0},
                                 {140, 70}, {250, 130}, [ref] {
                                     if (auto* p = ref.Get()) p->OnClickNever();
                                 }).id();
    panel._step1 = step.id();
}

// Fills the same card as the first step, so the two overlap and only one should be active at a
// time.
void BuildStepTwo(engine::World& world, engine::Transform& card, PanelRating& panel) {
    engine::Handle<PanelRating> ref(&panel);
    engine::GameObject& step = Filling(world, &card, "Step2");
    Title(world, step.transform(), "Thank you!", -70);
    Line(world, step.transform(), "Would you tell us what would make the game better for you?", -200);
    panel._btnGiveFeedback = TextButton(world, &step.transform(), "BtnGiveFeedback", "Give feedback", colors::kGreen,
                                        {0.5f, 0}, {0, 250}, {600, 140}, [ref] {
                                            if (auto* p = ref.Get()) p->OnClickNever();
                                        }).id();
    panel._btnNoThanks = TextButton(world, &step.transform(), "BtnNoThanks", "No thanks", colors::kSoftInk,
                                    {0.5f, 0}, {0, 70}, {600, 130}, [ref] {
                                        if (auto* p = ref.Get()) p->OnClickNever();
                                    }).id();
    // Hidden at build time; the id stored in _step2 is what the panel has for reaching it later.
    step.SetActive(false);
    panel._step2 = step.id();
}

// The desktop's stand-in for the platform's review sheet.
void BuildReviewDialog(engine::World& world, engine::Transform& canvas) {
    engine::GameObject& holder = Filling(world, &canvas, "InAppReview");
    // The component sits on the holder and only the Dialog child is switched off below, so hiding
    // the dialog does not deactivate the object that InAppReview lives on.
    auto& review = holder.AddComponent<InAppReview>();
    engine::GameObject& dialog = Filling(world, &holder.transform(), "Dialog");
    Shade(world, &dialog.transform(), "Shade");
    engine::GameObject& card = Placed(world, &dialog.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {820, 620});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& tag = Placed(world, &card.transform(), "StandIn", {0, 1}, {30, -25}, {400, 50});
    AddText(tag, "Review (stand-in)", 34, colors::kSoftInk, TextAnchor::MiddleLeft);
    Title(world, card.transform(), "Rate this game", -100);
    Line(world, card.transform(), "Your review helps other players find it.", -220);
    engine::Handle<InAppReview> ref(&review);
    // Shared by both buttons: Submit and Not now report the same thing, that the dialog closed,
    // and the choice itself is not passed on.
    auto close = [ref] {
        if (auto* r = ref.Get()) r->OnDialogClosed();
    };
    TextButton(world, &card.transform(), "BtnSubmit", "Submit", colors::kGreen, {0.5f, 0}, {-175, 60}, {320, 130},
               close);
    TextButton(world, &card.transform(), "BtnNotNow", "Not now", colors::kSoftInk, {0.5f, 0}, {175, 60}, {320, 130},
               close);
    dialog.SetActive(false);
    review.dialog = dialog.id();
}

}  // namespace

PanelRating& BuildRatingPrompt(engine::World& world, engine::Transform& canvas, PopupUIGamePlay& hud) {
    engine::GameObject& holder = Filling(world, &hud.transform(), "PanelRating");
    // PanelRating goes on the outer holder, not on the content that gets hidden, so the
    // component's own object stays active while the prompt is out of sight.
    auto& panel = holder.AddComponent<PanelRating>();
    engine::GameObject& content = Filling(world, &holder.transform(), "Panel");
    Shade(world, &content.transform(), "Shade");
    engine::GameObject& card = Placed(world, &content.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {880, 900});
    AddImage(card, "Panel", colors::kWhite);
    BuildStepOne(world, card.transform(), panel);
    BuildStepTwo(world, card.transform(), panel);
    // Deactivated after both steps are built; this hides the shade and the card together,
    // whichever step is active inside.
    content.SetActive(false);
    panel._panel = content.id();
    panel.hud = &hud;
    hud._panelRating = &panel;
    // Parented to the canvas instead of the HUD, so hiding the HUD does not take the review dialog
    // with it.
    BuildReviewDialog(world, canvas);
    return panel;
}

}  // namespace game
