/*
 * Assembles the welcome popup on the canvas and a turning marble ball in the 3D view, and wires
 * them together. The popup is filled while inactive, given its title, loading bar, play button,
 * following screen and backdrop, and only then shown or left hidden. The scene must already hold
 * its selection screen and camera for those links to be made.
 */
#include "game/app/welcome_screen_builder.h"

#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/app/boot_art.h"
#include "game/app/marble_ball.h"
#include "game/app/popup_well_come.h"
#include "game/data/data_asset.h"
#include "game/scenes/game_scene.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {
using namespace uikit;
constexpr glm::vec4 kSky{0.55f, 0.75f, 0.92f, 1.0f};
// In front of the camera rig's home, a little below the middle of the view.
constexpr glm::vec3 kBallPosition{0.0f, 1.7f, 0.0f};
constexpr float kBallMarbles = 16.0f;
}  // namespace

PopupWellCome& BuildWelcomeScreen(engine::World& world, engine::Transform& canvas, GameSceneObjects& scene,
                                  bool show) {
    engine::GameObject& root = Filling(world, &canvas, "PopupWellCome");
    // Kept inactive until the fields below are set, so the popup is never shown half wired.
    root.SetActive(false);
    // Clear, but it takes every touch: nothing under the welcome screen can be pressed.
    AddImage(root, "", glm::vec4(1, 1, 1, 0));
    auto& welcome = root.AddComponent<PopupWellCome>();
    MakeBootTitle(world, root.transform(), 170);
    welcome._imgFillLoading = MakeBootBar(world, root.transform(), 240);
    // The button's callback holds a handle and not a reference: if the popup is gone when the
    // button fires, Get() gives null and the press does nothing.
    engine::Handle<PopupWellCome> self(&welcome);
    welcome.btnPlay = TextButton(world, &root.transform(), "BtnPlay", "Play", colors::kGreen, {0.5f, 0.0f}, {0, 380},
                                 {520, 180}, [self] {
                                     if (PopupWellCome* w = self.Get()) w->OnClickButtonPlay();
                                 })
                          .id();
    if (PopupChooseModelController* home = scene.selection.Get()) welcome.screenAfter = home->gameObject().id();

    const DataAsset* asset = DataAsset::I();
    // One less than the palette size, so 13 entries give 12 colours; without the asset the ball
    // uses a single one.
    const int colours = asset ? asset->PaletteSize() - 1 : 1;
    TurningMarbleBall& ball = MakeTurningMarbleBall(world, nullptr, kBallPosition, kBallMarbles, colours);
    // The ball starts hidden even when the popup is to be shown; the popup holds its id as the
    // backdrop.
    ball.gameObject().SetActive(false);
    welcome.backdrop = ball.gameObject().id();
    // The sky colour is set on the scene's camera whether or not the popup is shown.
    if (engine::Camera* cam = scene.camera.Get()) cam->backgroundColor = kSky;

    if (show) {
        root.SetActive(true);
    } else {
        PopupWellCome::CreateFirstRunKeys(world.Get<engine::SaveStore>());
    }
    return welcome;
}

}  // namespace game
