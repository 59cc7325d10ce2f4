#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/data/catalogue.h"
#include "game/data/data_asset.h"
#include "game/data/data_records.h"
#include "game/model/model_template.h"

namespace engine {
class Camera;
class ResourceStore;
}  // namespace engine

namespace game {

class AnalyticsJournal;
class ButtonCooldown;
class CameraFollow;
class ColorBucketController;
class FindCenteroidPoint;
class FindRestHint;
class GamePlayController;
class InputController;
class PopupChooseModelController;
class PopupUIGamePlay;
class PopupWellCome;
class ProcessController;
class RotateWithMouse;
class SoundController;
class ZoomInZoomOut;

// The build index of the game scene.
inline constexpr int kGameSceneIndex = 1;

// What the game scene is built from: the catalogue, the palette and the model templates.
struct GameSceneSource {
    Catalogue catalogue;
    DataAssetContent dataAsset;
    // The template of a model of a category; nothing when it cannot be had.
    std::function<std::optional<ModelTemplate>(TypeCatergory, TypeModel)> loadTemplate;
    // A cheap check that a model's template is there; unset: every listed model counts.
    std::function<bool(TypeCatergory, TypeModel)> hasTemplate;
    // Applied to a copy of `catalogue` each time the screens load it: models the player adds
    // or removes while the game runs. Unset: the catalogue as it is.
    std::function<void(Catalogue&)> refreshCatalogue;
    // The game with its screens (catalogue and HUD); without them a model is opened directly.
    bool withScreens = false;
};
// Everything from the content folder behind the resource store. Nothing (and the reason) when
// the catalogue or the palette is unusable.
std::optional<GameSceneSource> LoadGameSceneSource(const engine::ResourceStore& resources, std::string* error);

// Where the scene's pieces are, for the code that drives them (app, scripts, tests).
struct GameSceneObjects {
    engine::Handle<GamePlayController> session;
    engine::Handle<CameraFollow> cameraRig;
    engine::Handle<engine::Camera> camera;
    engine::Handle<FindCenteroidPoint> centroid;
    engine::Handle<RotateWithMouse> rotate;
    engine::Handle<ZoomInZoomOut> zoom;
    engine::Handle<ColorBucketController> bucketBar;
    engine::Handle<ProcessController> progressBar;
    engine::Handle<InputController> inputArea;
    engine::Handle<ButtonCooldown> autoFillOn;
    engine::Handle<FindRestHint> findRest;
    engine::ObjectId autoFillOff;
    std::vector<engine::ObjectId> markers;
    // With the screens: the catalogue screen (the record owner), the HUD and the services.
    engine::Handle<PopupChooseModelController> selection;
    engine::Handle<PopupUIGamePlay> hud;
    engine::Handle<SoundController> feedback;
    engine::Handle<AnalyticsJournal> analytics;
    engine::Handle<PopupWellCome> welcome;
};

// Builds the game scene into the world: palette, camera rig, centroid point and rotation,
// the play session with its position markers and model parent, the bucket bar, the progress
// bar, the auto-fill buttons, the input area and the tutorial hints. The session starts
// inactive: whoever opens a model activates it.
GameSceneObjects BuildGameScene(engine::World& world, std::shared_ptr<const GameSceneSource> source);
// The pieces of the game scene that was built last in this world.
const GameSceneObjects* FindGameScene(engine::World& world);

// What that scene was built from (its catalogue names the models that can be opened).
const GameSceneSource* FindGameSceneSource(engine::World& world);

// "CATEGORY/MODEL" as the catalogue lists it.
struct ModelRef {
    TypeCatergory catergory = TypeCatergory::None;
    TypeModel model = TypeModel::None;
};
std::optional<ModelRef> ParseModelRef(const Catalogue& catalogue, const std::string& text);
// Every "CATEGORY/MODEL" of the catalogue, in its order.
std::vector<std::string> ModelRefNames(const Catalogue& catalogue);

// Opens a model for play: with the screens by tapping its tile on the catalogue screen,
// otherwise directly: loads its template into the pool, opens its record with the progress
// record service and starts the session. False (and the
// reason) when the model cannot be opened.
bool OpenModelDirect(engine::World& world, ModelRef ref, std::string* error = nullptr);
// Leaves the model as the HUD's back button does: markers back under the session, the model
// back to the pool, auto-fill off, the rig home, the session inactive (which writes the record).
void CloseModelDirect(engine::World& world);

}  // namespace game
