/*
 * Builds the loading scene in one pass: the sphere materials come first because the ball needs the
 * number of colours, then the camera and the ball, and last the canvas with the title, the bar and
 * the loader.
 */
#include "game/scenes/loading_scene.h"

#include "engine/core/world.h"
#include "engine/render/sphere_materials.h"
#include "engine/scene/camera.h"
#include "game/app/boot_art.h"
#include "game/app/loading_controller.h"
#include "game/app/marble_ball.h"
#include "game/selection/selection_screen_builder.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

constexpr glm::vec4 kSky{0.55f, 0.75f, 0.92f, 1.0f};
constexpr float kBallMarbles = 11.0f;

// Without a palette the ball still shows the game's kind of colours.
int StockMaterials(engine::World& world) {
    auto& materials = world.Get<engine::SphereMaterials>();
    materials.Clear();
    materials.Add({{0.86f, 0.86f, 0.88f, 1.0f}, 0.6f});
    const glm::vec4 stock[] = {{0.93f, 0.26f, 0.24f, 1}, {0.98f, 0.62f, 0.15f, 1}, {0.98f, 0.86f, 0.22f, 1},
                               {0.30f, 0.74f, 0.33f, 1}, {0.18f, 0.55f, 0.92f, 1}, {0.48f, 0.32f, 0.82f, 1}};
    for (const auto& c : stock) materials.Add({c, 0.85f});
    // The grey added first is not counted: seven materials go in and 6 comes back, matching the
    // one taken off the palette's size below.
    return int(std::size(stock));
}

}  // namespace

void BuildLoadingScene(engine::World& world, const DataAssetContent* palette) {
    int colours = 0;
    if (palette) colours = DataAsset::Create(world, *palette).PaletteSize() - 1;
    // A palette with a single entry gives 1 - 1 = 0 colours, so it ends up with the stock ones, as
    // a null palette does.
    if (colours < 1) colours = StockMaterials(world);

    auto& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    cam.backgroundColor = kSky;
    camObj.transform().SetPosition({0, 0, -9.0f});
    MakeTurningMarbleBall(world, nullptr, {0, -0.5f, 0}, kBallMarbles, colours);

    engine::Transform& canvas = EnsureCanvas(world);
    engine::GameObject& screen = uikit::Filling(world, &canvas, "Loading");
    // Held inactive until the loader has its fill image, so the loader is not switched on without
    // one.
    screen.SetActive(false);
    MakeBootTitle(world, screen.transform(), 170);
    auto& loader = screen.AddComponent<LoadingController>();
    loader._imgFillLoading = MakeBootBar(world, screen.transform(), 260);
    screen.SetActive(true);
}

}  // namespace game
