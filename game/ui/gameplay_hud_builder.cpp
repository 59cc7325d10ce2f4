/*
 * Assembles the HUD's object tree in one pass and wires its buttons to the HUD, the session and a
 * few helpers. The order of creation is the order of layers: input area, progress bar, playing
 * controls, confetti, end groups, undo toast, blocking panel, tips and pause panel, so moving a
 * block changes what covers what. Objects the session already owns are taken over by id and
 * skipped when they no longer resolve. Button callbacks hold handles and check them on each press,
 * since the object behind one may be gone by then. The HUD and the session end up linked both
 * ways.
 */
#include "game/ui/gameplay_hud_builder.h"

#include <string>

#include "engine/render/particles.h"
#include "engine/scene/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/find_rest_hint.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/scenes/game_scene.h"
#include "game/selection/process_controller.h"
#include "game/selection/process_view.h"
#include "game/ui/tips_popup_builder.h"
#include "game/ui/panel_pause.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/timelapse/timelapse_share.h"
#include "game/ui/replay_undo.h"
#include "game/ui/ui_kit.h"
#include "game/ui/win_confetti.h"
#include "game/ui/win_moment.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

// Side of the square icon buttons. Together with the tray height it sets the offsets of the
// buttons above the tray and of the undo toast, so those follow when either value changes.
constexpr float kButton = 150.0f;
constexpr float kTrayHeight = 330.0f;

engine::RectTransform& Rt(engine::GameObject& go) { return engine::RectTransform::Of(go); }

// Moves one of the session's objects into the HUD at a place of the layout.
engine::GameObject* Adopt(engine::World& world, engine::ObjectId id, engine::Transform& parent) {
    // An id that resolves to nothing gives null, and callers then leave that piece of the layout
    // out.
    engine::GameObject* go = world.Resolve(id);
    if (!go) return nullptr;
    // False keeps the object's local placement instead of its world position, which is what lets
    // the hints stay where the session put them.
    go->transform().SetParent(&parent, false);
    engine::RectTransform::Of(*go);
    return go;
}

engine::GameObject& Banner(engine::World& world, engine::Transform* parent, const std::string& text) {
    engine::GameObject& banner = Placed(world, parent, "Banner", {0.5f, 1.0f}, {0, -330}, {860, 200});
    // The banner is only for show, so its panel must not take presses.
    AddImage(banner, "Panel", colors::kOrange).raycastTarget = false;
    engine::GameObject& label = Filling(world, &banner.transform(), "Text", {20, 10}, {-20, -10});
    AddText(label, text, 104, colors::kWhite, TextAnchor::MiddleCenter, true);
    return banner;
}

// Home and play-again buttons of the won and finished groups.
void EndButtons(engine::World& world, engine::Transform* parent, engine::Handle<PopupUIGamePlay> hud,
                engine::ObjectId* home) {
    // The same pair serves two groups, and both buttons go through the HUD, so leaving and
    // replaying behave alike after a win and on a reopened model.
    engine::GameObject& h = TextButton(world, parent, "BtnHome", "Home", colors::kTeal, {0.5f, 0}, {-230, 90},
                                       {400, 150}, [hud] {
                                           if (auto* s = hud.Get()) s->OnClickBtnBack();
                                       });
    TextButton(world, parent, "BtnReplay", "Play again", colors::kPink, {0.5f, 0}, {230, 90}, {400, 150}, [hud] {
        if (auto* s = hud.Get()) s->OnClickBtnRepPlay();
    });
    // Only the won group passes a place for the id; the finished group passes null, so it does not
    // overwrite the HUD's BtnHome.
    if (home) *home = h.id();
}

engine::GameObject& Card(engine::World& world, engine::Transform* parent, glm::vec2 size, const std::string& title) {
    engine::GameObject& card = Placed(world, parent, "Card", {0.5f, 0.5f}, {0, 0}, size);
    AddImage(card, "Panel", colors::kWhite);
    // The title is 80 narrower than the card, so the 820 wide pause card gets a 740 wide title.
    engine::GameObject& t = Placed(world, &card.transform(), "Title", {0.5f, 1.0f}, {0, -80}, {size.x - 80, 110});
    AddText(t, title, 76, colors::kInk, TextAnchor::MiddleCenter, true);
    return card;
}

// "Model cleared — Undo" over the lower screen, above the tray and the buttons at its ends
// (find the rest, auto-fill).
void BuildUndoToast(engine::World& world, engine::Transform& parent, PopupUIGamePlay& hud,
                    engine::Handle<GamePlayController> session) {
    // 330 of tray, 40 of gap, 150 of button and 30 of spacing put the toast at 550, clear of the
    // buttons that stand at 370.
    constexpr float kAboveTrayButtons = kTrayHeight + 40 + kButton + 30;
    engine::GameObject& toast = Placed(world, &parent, "UndoToast", {0.5f, 0}, {0, kAboveTrayButtons}, {780, 150});
    AddImage(toast, "Panel", glm::vec4(glm::vec3(colors::kInk), 0.94f));
    engine::GameObject& label = Placed(world, &toast.transform(), "Text", {0, 0.5f}, {40, 0}, {470, 110});
    AddText(label, "Model cleared \u2014", 46, colors::kWhite, TextAnchor::MiddleLeft, true);
    // The undo logic lives on the toast itself, and the button reaches it through a handle, not
    // through the HUD.
    auto& undo = toast.AddComponent<ReplayUndo>();
    undo.session = session;
    engine::Handle<ReplayUndo> undoRef(&undo);
    TextButton(world, &toast.transform(), "BtnUndo", "Undo", colors::kYellow, {1, 0.5f}, {-20, 0}, {240, 120},
               [undoRef] {
                   if (auto* u = undoRef.Get()) u->OnClickUndo();
               });
    toast.SetActive(false);
    // The HUD keeps this link, and its free-area measurement uses it to leave the toast out of the
    // controls the model must avoid.
    hud.replayUndo = &undo;
}

engine::Particles& WinEffect(engine::World& world, const std::string& name, glm::vec3 at, glm::vec4 color) {
    engine::GameObject& go = world.CreateObject(name);
    // A position in the world, not on the canvas: the effect has no parent, so hiding the HUD does
    // not hide it.
    go.transform().SetPosition(at);
    auto& fx = go.AddComponent<engine::Particles>();
    fx.burstCount = 90;
    fx.speed = 2.6f;
    fx.lifetime = 1.4f;
    fx.size = 0.09f;
    fx.gravity = -2.0f;
    fx.color = color;
    // Left inactive, so creating the effect does not show it; the HUD receives it through the
    // returned reference.
    go.SetActive(false);
    return fx;
}

}  // namespace

PopupUIGamePlay& BuildGameplayHud(engine::World& world, engine::Transform& canvas, const GameSceneObjects& scene) {
    // May be null. The layout is still built then, and each direct use of the session below is
    // guarded; callbacks take the handle instead of this pointer.
    GamePlayController* session = scene.session.Get();
    engine::GameObject& root = Filling(world, &canvas, "UIGamePlay");
    // Hidden before anything is added, so no half-built HUD is shown.
    root.SetActive(false);
    auto& hud = root.AddComponent<PopupUIGamePlay>();
    engine::Handle<PopupUIGamePlay> hudRef(&hud);
    hud.gamePlayController = scene.session;
    hud.colorBucketController = scene.bucketBar;
    hud.imgBG = scene.camera;

    // Behind everything: the input area over the model, so presses on buttons stay theirs.
    if (auto* input = scene.inputArea.Get()) {
        // Adopted before any other child is created, which is what puts it at the back; stretching
        // makes it cover the whole HUD.
        if (engine::GameObject* area = Adopt(world, input->gameObject().id(), root.transform())) Rt(*area).Stretch();
    }

    // Playing controls.
    engine::GameObject& play = Filling(world, &root.transform(), "GroupUIPlay");
    // Everything parented to this group goes away with it. Pieces that must outlast play, such as
    // the progress bar, hang from the root instead.
    hud.GroupUIPlay = play.id();
    // Under them, the tray at the bottom carries the background colour under a light veil. It
    // goes with them: the win and a finished model have the whole screen.
    engine::GameObject& tray = Box(world, &play.transform(), "Tray");
    auto& trayRt = Rt(tray);
    // Anchored to both bottom corners, so a width delta of 0 means exactly the parent's width,
    // while the height stays at 330 on every screen.
    trayRt.SetAnchors({0, 0}, {1, 0});
    trayRt.SetPivot({0.5f, 0});
    trayRt.SetSizeDelta({0, kTrayHeight});
    trayRt.SetAnchoredPosition({0, 0});
    AddImage(tray, "", PopupUIGamePlay::kDefaultBackground).raycastTarget = false;
    engine::GameObject& veil = Filling(world, &tray.transform(), "Veil");
    // White at 0.45 lightens whatever colour the tray has: a channel of 0.2 shows as 0.45 + 0.55 ×
    // 0.2 = 0.56. Being a separate child, it stays as it is when the tray is recoloured.
    AddImage(veil, "", glm::vec4(1, 1, 1, 0.45f)).raycastTarget = false;
    // This id is also what the free-area measurement needs: the tray's top edge becomes the floor
    // of the area left for the model, and without the tray there is no result.
    hud.imgBg2 = tray.id();
    hud.BtnBack = IconButton(world, &play.transform(), "BtnBack", "back", colors::kOrange, {0, 1}, {40, -40},
                             kButton, [hudRef] {
                                 if (auto* s = hudRef.Get()) s->OnClickBtnBack();
                             }).id();
    // First of the column on the right. Each button sits 180 below the one before, 150 of button
    // and 30 of gap, giving -40, -220, -400, -580 and -760; a new one has to keep that step.
    hud.BtnPause = IconButton(world, &play.transform(), "BtnPause", "pause", colors::kPurple, {1, 1}, {-40, -40},
                              kButton, [hudRef] {
                                  if (auto* s = hudRef.Get()) s->ShowPausePanel();
                              }).id();
    hud.BtnTips = IconButton(world, &play.transform(), "BtnTips", "tips", colors::kYellow, {1, 1}, {-40, -220},
                             kButton, [hudRef] {
                                 if (auto* s = hudRef.Get()) s->OnClickBtnTips();
                             }).id();
    hud.BtnReplay = IconButton(world, &play.transform(), "BtnReplay", "replay", colors::kPink, {1, 1}, {-40, -400},
                               kButton, [hudRef] {
                                   if (auto* s = hudRef.Get()) s->OnClickBtnRepPlay();
                               }).id();
    // Calls the session directly, without the HUD in between, so it captures the session's handle.
    engine::GameObject& viewReset = IconButton(world, &play.transform(), "BtnScale", "view_reset", colors::kTeal,
                                               {1, 1}, {-40, -580}, kButton, [ref = scene.session] {
                                                   if (auto* s = ref.Get()) s->OnClickBtnScaleDown();
                                               });
    engine::GameObject& colorBg = IconButton(world, &play.transform(), "BtnColorBg", "palette", colors::kGreen,
                                             {1, 1}, {-40, -760}, kButton, [hudRef] {
                                                 if (auto* s = hudRef.Get()) s->OnClickBtnColorBg();
                                             });
    hud.BtnColorBg = colorBg.id();

    // The session's bar at the top (it stays through the win, to sweep to full as the last
    // part lands), its bucket bar and auto-fill buttons in the tray.
    if (ProcessController* bar = scene.progressBar.Get()) {
        if (engine::GameObject* go = Adopt(world, bar->gameObject().id(), root.transform())) {
            // Adopted last, the bar would cover the controls. Taking the play group's index moves
            // it just beneath: with the input area at 0 and play at 1, the bar goes from 2 to 1
            // and play becomes 2.
            go->transform().SetSiblingIndex(play.transform().GetSiblingIndex());
            Rt(*go).Place({0.5f, 1}, {0, -88}, {520, 56});
            AddImage(*go, "Bar", glm::vec4(1, 1, 1, 0.9f)).raycastTarget = false;
            engine::GameObject& fill = Filling(world, &go->transform(), "Fill");
            auto& fillImg = AddImage(fill, "BarFill", colors::kGreen);
            // The fill keeps the full size of the bar and shows only a part of itself, from 0 for
            // none to 1 for all, so progress changes the amount and not the rectangle.
            fillImg.SetType(engine::Image::Type::Filled);
            fillImg.SetFillMethod(engine::Image::FillMethod::Horizontal);
            fillImg.SetFillAmount(0);
            fillImg.raycastTarget = false;
            // Hangs below the bar as its direct child. The free-area measurement goes one level
            // down from each control, so the model keeps clear of the number too; nested deeper,
            // it would be missed.
            engine::GameObject& percent = Placed(world, &go->transform(), "Percent", {0.5f, 0}, {0, -72}, {300, 64});
            AddText(percent, "0%", 48, colors::kInk, TextAnchor::MiddleCenter, true);
            auto& view = go->AddComponent<ProcessView>();
            // The view reads from the session's controller and draws into the two children made
            // above.
            view.process = bar;
            view.imgProcessFullColor = fill.id();
            view.txtProcess = percent.id();
            view.sweepSeconds = ProcessView::kSweepSeconds;
        }
    }
    if (ColorBucketController* buckets = scene.bucketBar.Get()) {
        if (engine::GameObject* go = Adopt(world, buckets->gameObject().id(), play.transform())) {
            auto& rt = Rt(*go);
            rt.SetAnchors({0, 0}, {1, 0});
            rt.SetPivot({0.5f, 0});
            // 220 high and raised by 40, the bar spans 40 to 260 and stays inside the 330 of the
            // tray.
            rt.SetSizeDelta({0, 220});
            rt.SetAnchoredPosition({0, 40});
        }
    }
    if (ButtonCooldown* on = scene.autoFillOn.Get()) {
        if (engine::GameObject* go = Adopt(world, on->gameObject().id(), play.transform()))
            Rt(*go).Place({1, 0}, {-40, kTrayHeight + 40}, {kButton, kButton});
    }
    if (engine::GameObject* go = Adopt(world, scene.autoFillOff, play.transform()))
        Rt(*go).Place({1, 0}, {-40, kTrayHeight + 40}, {kButton, kButton});
    // Across from auto-fill, at the other end of the bucket bar: find the marbles left.
    IconButton(world, &play.transform(), "BtnFindRest", "find_rest", colors::kYellow, {0, 0}, {40, kTrayHeight + 40},
               kButton, [ref = scene.findRest] {
                   if (auto* h = ref.Get()) h->OnClickBtnFindRest();
               });
    if (session) {
        // The session gets the id of the button made here, since the view reset is its own
        // feature.
        session->BtnScale = viewReset.id();
        // The hints keep the places the session gave them.
        for (engine::ObjectId id : {session->tut_Hand_Click, session->tut_Hand_Rotate, session->tut_Button_Autofill})
            Adopt(world, id, play.transform());
    }

    // Confetti over the model and the bar, under the won controls.
    engine::GameObject& confetti = Filling(world, &root.transform(), "Confetti");
    // Both components share this object, and the moment is handed its confetti here. The object is
    // made after the bar and before the end groups, which sets its layer.
    auto& moment = confetti.AddComponent<WinMoment>();
    moment.confetti = &confetti.AddComponent<WinConfetti>();
    moment.session = scene.session;
    hud.winMoment = &moment;

    // Won: the banner, home and play again.
    engine::GameObject& won = Filling(world, &root.transform(), "GroupShowWin");
    Banner(world, &won.transform(), "Well done!");
    EndButtons(world, &won.transform(), hudRef, &hud.BtnHome);
    AddShareButton(world, &won.transform());
    // Built complete and then hidden; the id stored next is how the HUD finds the group again.
    won.SetActive(false);
    hud.GroupShowWin = won.id();

    // A finished model opened again.
    engine::GameObject& finished = Filling(world, &root.transform(), "GroupUIWinWhenOpenModel");
    Banner(world, &finished.transform(), "Finished!");
    EndButtons(world, &finished.transform(), hudRef, nullptr);
    AddShareButton(world, &finished.transform());
    // Unlike the won group, this one also has a corner back button, at the same place and with the
    // same action as the one in the playing controls, which this group does not contain.
    IconButton(world, &finished.transform(), "BtnBack", "back", colors::kOrange, {0, 1}, {40, -40}, kButton,
               [hudRef] {
                   if (auto* s = hudRef.Get()) s->OnClickBtnBack();
               });
    finished.SetActive(false);
    hud.GroupUIWinWhenOpenModel = finished.id();

    // Made after the groups, so it lies over them, and under the root, so it does not depend on
    // which group is shown.
    BuildUndoToast(world, root.transform(), hud, scene.session);

    // The session's blocking panel lies over the HUD's controls, under its popups.
    if (session) Adopt(world, session->bloeckPanel, root.transform());

    // The tips popup: pages that turn with a swipe.
    engine::GameObject& tips = BuildTipsPopup(world, root.transform());
    hud.popupTuT = tips.id();

    // The pause panel.
    engine::GameObject& pause = Filling(world, &root.transform(), "PausePanel");
    // The shade comes before the card, so it dims the HUD without covering the card.
    Shade(world, &pause.transform(), "Shade");
    engine::GameObject& pauseCard = Card(world, &pause.transform(), {820, 760}, "Paused");
    TextButton(world, &pauseCard.transform(), "BtnResume", "Resume", colors::kGreen, {0.5f, 0.5f}, {0, 20},
               {520, 150}, [hudRef] {
                   if (auto* s = hudRef.Get()) s->HidePausePanel();
               });
    TextButton(world, &pauseCard.transform(), "BtnHome", "Home", colors::kTeal, {0.5f, 0.5f}, {0, -180}, {520, 150},
               [hudRef] {
                   PopupUIGamePlay* s = hudRef.Get();
                   if (!s) return;
                   // The pause is ended before the back action, so leaving does not start with the
                   // panel still up.
                   s->HidePausePanel();
                   s->OnClickBtnBack();
               });
    auto& breathe = pause.AddComponent<PanelPause>();
    // The component sits on the whole panel, so it runs while that is shown, but it scales only
    // the card and leaves the shade still.
    breathe._tweenAnimation = pauseCard.id();
    pause.SetActive(false);
    hud._pausePanel = pause.id();

    // Confetti on both sides of the model.
    hud.fxWin = &WinEffect(world, "FxWin", {-1.6f, 3.2f, 0.0f}, {1.0f, 0.82f, 0.3f, 1.0f});
    hud.fxWin2 = &WinEffect(world, "FxWin2", {1.6f, 3.2f, 0.0f}, {0.95f, 0.45f, 0.62f, 1.0f});

    // Done last, so the session is not handed a HUD that is still being built.
    if (session) session->UIGamePlay = &hud;
    return hud;
}

}  // namespace game
