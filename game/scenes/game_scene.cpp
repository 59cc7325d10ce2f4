/*
 * Loads the game's content, builds the camera rig, the play session and the interface into a
 * world, and opens and closes models there. BuildGameScene stores its handles and source in a
 * per-world state that the finders, OpenModelDirect and CloseModelDirect read, so it has to run
 * before a model can be opened. When the scene has its screens, opening and closing are handed to
 * them; otherwise the functions here carry out the steps on the session themselves.
 */
#include "game/scenes/game_scene.h"

#include <cmath>

#include "engine/core/subsystem.h"
#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "engine/input/input.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/event_system.h"
#include "engine/scene/camera.h"
#include "game/data/catalogue_paths.h"
#include "game/data/progress_record.h"
#include "game/data/resource_json_reader.h"
#include "game/model/template_loader.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/find_rest_hint.h"
#include "game/model/colored_marbles.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/model_factory.h"
#include "game/scenes/game_screens.h"
#include "game/scenes/session_hud.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/selection/process_controller.h"
#include "game/view/camera_follow.h"
#include "game/view/find_centeroid_point.h"
#include "game/view/rotate_with_mouse.h"
#include "game/view/zoom_in_zoom_out.h"

namespace game {

namespace {

// The rig stands in front of the model (the camera looks down +Z) high enough to frame a
// model about 4 units tall in a portrait view at a 60 degree field of view.
constexpr glm::vec3 kRigOffset{0.0f, 2.0f, -8.5f};
// At least 2, because MarkerPosition divides by this count minus one.
constexpr int kMarkerCount = 6;
constexpr glm::vec3 kModelViewAngles{0.0f, -30.0f, 0.0f};
constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;

// Keeps what the builder made, so the app, scripts and tests can reach the pieces.
class GameSceneState : public engine::Subsystem {
public:
    explicit GameSceneState(engine::World& world) : Subsystem(world) {}
    GameSceneObjects objects;
    std::shared_ptr<const GameSceneSource> source;
    // Set at the end of BuildGameScene; until then the finders give null even though the state
    // already exists.
    bool built = false;
};

engine::GameObject& MakeObject(engine::World& world, const std::string& name, engine::Transform* parent,
                               bool active = true) {
    engine::GameObject& go = world.CreateObject(name, parent);
    go.SetActive(active);
    return go;
}

// Throwing points in a row above the front of the model, in the session's space.
glm::vec3 MarkerPosition(int i) {
    // Spreads the points evenly from -2.4 to 2.4. With six markers the step is 4.8 / 5 = 0.96, so
    // marker 0 is at -2.4, marker 1 at -1.44 and marker 5 at 2.4.
    float x = -2.4f + 4.8f * float(i) / float(kMarkerCount - 1);
    return {x, 5.0f, -1.5f};
}

}  // namespace

// The text in error is written only on failure, and the pointer may be null when the caller does
// not want the reason.
std::optional<GameSceneSource> LoadGameSceneSource(const engine::ResourceStore& resources, std::string* error) {
    GameSceneSource source;
    auto catalogue = LoadCatalogue(ResourceJsonReader(resources));
    if (!catalogue) {
        if (error) *error = "the catalogue cannot be read from " + resources.root().string();
        return std::nullopt;
    }
    source.catalogue = std::move(*catalogue);
    auto palette = LoadDataAssetContent(resources);
    if (!palette) {
        if (error) *error = "the palette " + CataloguePaths::DataAsset + " cannot be read from " + resources.root().string();
        return std::nullopt;
    }
    source.dataAsset = std::move(*palette);
    // The two loaders below keep this plain pointer, so the resource store must outlive the source
    // and any scene built from it.
    const engine::ResourceStore* store = &resources;
    source.loadTemplate = [store](TypeCatergory c, TypeModel m) { return LoadModelTemplate(*store, c, m); };
    // Only looks for the file; a template that exists can still fail to load.
    source.hasTemplate = [store](TypeCatergory c, TypeModel m) {
        return store->Exists(CataloguePaths::ModelTemplate(c, m));
    };
    source.withScreens = true;
    return source;
}

GameSceneObjects BuildGameScene(engine::World& world, std::shared_ptr<const GameSceneSource> source) {
    auto& state = world.Get<GameSceneState>();
    // Kept for later openings: OpenModelDirect loads templates and finds pictures through it long
    // after this call has returned.
    state.source = source;
    GameSceneObjects o;

    // Created before the HUD, which is built for the number of colours in this palette.
    DataAsset& asset = DataAsset::Create(world, source->dataAsset);
    RegisterColoredMarblesTemplate(world);

    // Camera rig with the camera under it.
    engine::GameObject& rigGo = MakeObject(world, "CameraRig", nullptr);
    auto& rig = rigGo.AddComponent<CameraFollow>();
    rig.OffSet = kRigOffset;
    rig.Vec3Reset = kRigOffset;
    rigGo.transform().SetPosition(kRigOffset);
    engine::GameObject& camGo = MakeObject(world, "Main Camera", &rigGo.transform());
    camGo.SetTag("MainCamera");
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.fieldOfView = GamePlayController::kDefaultFieldOfView;
    cam.SetPixelSize(kCanvasWidth, kCanvasHeight);
    rig.Camera = &cam;
    o.cameraRig = &rig;
    o.camera = &cam;

    // The centroid point doubles as the rotation pivot.
    engine::GameObject& centroidGo = MakeObject(world, "CentroidPoint", nullptr);
    o.centroid = &centroidGo.AddComponent<FindCenteroidPoint>();

    // Stays inactive while its components are added and wired, so that neither is active before
    // its pivot or camera is set.
    engine::GameObject& viewGo = MakeObject(world, "ViewControl", nullptr, false);
    auto& rotate = viewGo.AddComponent<RotateWithMouse>();
    rotate.objectCenter = centroidGo.id();
    auto& zoom = viewGo.AddComponent<ZoomInZoomOut>();
    zoom.mainCamera = &cam;
    viewGo.SetActive(true);
    o.rotate = &rotate;
    o.zoom = &zoom;

    // With the screens the catalogue screen has the record loaded as it starts; without them
    // it is loaded here. Either way the progress record service owns it.
    if (!source->withScreens) world.Get<ProgressRecord>().SetUp(source->catalogue);

    // Fingers reach the interface first: the input subsystem must come before the event system.
    world.Get<engine::Input>();
    world.Get<engine::EventSystem>();
    // Built between the view control and the session: the input area needs the rotation, and the
    // session needs the HUD's pieces.
    SessionHud hud = BuildSessionHud(world, asset.PaletteSize());
    hud.inputArea->_rotateWithMouse = &rotate;
    o.bucketBar = hud.bucketBar;
    o.progressBar = hud.progressBar;
    o.autoFillOn = hud.autoFillOn;
    o.autoFillOff = hud.autoFillOff;
    o.inputArea = hud.inputArea;

    // The session, inactive until a model is opened.
    engine::GameObject& sessionGo = MakeObject(world, "GamePlay", nullptr, false);
    auto& session = sessionGo.AddComponent<GamePlayController>();
    session.colorBucketController = hud.bucketBar;
    session.RotateWithMouse = &rotate;
    session._cameraFollow = &rig;
    session.Process = o.progressBar.Get();
    session.FindCenteroidPoint = o.centroid.Get();
    session.InputController = hud.inputArea;
    session.BtnAutoFillTestOn = hud.autoFillOn;
    session.BtnAutoFillTestOff = hud.autoFillOff;
    session.bloeckPanel = hud.blockPanel;
    session.tut_Hand_Click = hud.tutHandClick;
    session.tut_Hand_Rotate = hud.tutHandRotate;
    session.tut_Button_Autofill = hud.tutButtonAutofill;
    // Models are shown turned a little, in the three-quarter view of their pictures.
    engine::GameObject& parentModel = MakeObject(world, "ParentModel", &sessionGo.transform());
    parentModel.transform().SetLocalEulerAngles(kModelViewAngles);
    session.TransformParentModel = parentModel.id();
    for (int i = 0; i < kMarkerCount; ++i) {
        engine::GameObject& m = MakeObject(world, "Postion_" + std::to_string(i), &sessionGo.transform());
        m.transform().SetLocalPosition(MarkerPosition(i));
        // The ids are added in index order, so the list runs from the left marker to the right
        // one.
        session.ListPostion.push_back(m.id());
    }
    auto& findRest = sessionGo.AddComponent<FindRestHint>();
    findRest.session = &session;
    findRest.rotate = &rotate;
    o.findRest = &findRest;
    // The input area and the session refer to each other; this half of the link has to wait until
    // the session exists.
    hud.inputArea->_gamePlayController = &session;
    o.session = &session;
    // Copied after the loop above has filled the list; an earlier copy would be empty.
    o.markers = session.ListPostion;
    // Comes after the session and its handles are in o, because the screens read them from there
    // and add their own handles to the same object.
    if (source->withScreens) BuildGameScreens(world, o, source);

    // Stored after the screens have added to o, so the state and the caller get the same full set.
    // A second build in this world replaces the first one's handles.
    state.objects = o;
    state.built = true;
    return o;
}

const GameSceneObjects* FindGameScene(engine::World& world) {
    // Asked before Get, which creates the state on first use, so that a mere lookup leaves the
    // world unchanged.
    if (!world.Has<GameSceneState>()) return nullptr;
    auto& state = world.Get<GameSceneState>();
    return state.built ? &state.objects : nullptr;
}

const GameSceneSource* FindGameSceneSource(engine::World& world) {
    if (!world.Has<GameSceneState>()) return nullptr;
    auto& state = world.Get<GameSceneState>();
    // The state owns the source; the pointer is good until another build replaces it or the world
    // goes.
    return state.built ? state.source.get() : nullptr;
}

std::optional<ModelRef> ParseModelRef(const Catalogue& catalogue, const std::string& text) {
    // Splits at the first slash, so "A/B/C" means category "A" and model "B/C". Text without a
    // slash gives nothing.
    auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string catName = text.substr(0, slash);
    const std::string modelName = text.substr(slash + 1);
    for (const auto& [cat, config] : catalogue.configs) {
        // Names are compared exactly, case included, and only against what the catalogue lists, so
        // a known model that is not listed under this category gives nothing.
        if (ToString(cat) != catName) continue;
        for (const auto& [model, pictures] : config.AssetModels) {
            if (ToString(model) == modelName) return ModelRef{cat, model};
        }
    }
    return std::nullopt;
}

std::vector<std::string> ModelRefNames(const Catalogue& catalogue) {
    std::vector<std::string> out;
    for (const auto& [cat, config] : catalogue.configs) {
        // Joined from the same names that ParseModelRef compares, so these strings can be passed
        // to it.
        for (const auto& [model, pictures] : config.AssetModels)
            out.push_back(std::string(ToString(cat)) + "/" + std::string(ToString(model)));
    }
    return out;
}

bool OpenModelDirect(engine::World& world, ModelRef ref, std::string* error) {
    auto fail = [&](std::string why) {
        // Logged before the move below, which gives the text away. The false result lets callers
        // fail and return in one statement.
        engine::Log().error("open: {}", why);
        if (error) *error = std::move(why);
        return false;
    };
    if (!world.Has<GameSceneState>() || !world.Get<GameSceneState>().built) return fail("no game scene");
    auto& state = world.Get<GameSceneState>();
    const std::string name = std::string(ToString(ref.catergory)) + "/" + std::string(ToString(ref.model));
    // The catalogue screen does the whole opening, record included, so the direct steps below must
    // not run as well.
    if (PopupChooseModelController* home = state.objects.selection.Get()) {
        std::string why;
        if (!home->OpenModel(ref.catergory, ref.model, &why)) return fail(name + ": " + why);
        return true;
    }
    const DataConfig& config = state.source->catalogue.Config(ref.catergory);
    const AssetModel* pictures = config.AssetModels.Find(ref.model);
    if (!pictures) return fail(name + " is not in the catalogue");
    // A source without a loader is treated like a template that failed to load.
    std::optional<ModelTemplate> t = state.source->loadTemplate ? state.source->loadTemplate(ref.catergory, ref.model)
                                                                : std::nullopt;
    if (!t) return fail("the template of " + name + " cannot be loaded");
    std::vector<TypePart> parts;
    // The part types are read out now because the template is moved away on the next statement; t
    // must not be used after that.
    for (int k : t->PartTypes()) parts.push_back(TypePartFromIndex(k));
    RegisterModelTemplate(world, ref.model, std::make_shared<const ModelTemplate>(std::move(*t)));

    GamePlayController* session = state.objects.session.Get();
    if (!session) return fail("the game scene is incomplete");
    const DataModel* data = world.Get<ProgressRecord>().OpenModel(ref.catergory, ref.model, parts);
    if (!data) return fail("no progress record for " + name);
    // The steps that can fail are behind us, so a failed opening leaves the session as it was.
    session->gameObject().SetActive(true);
    session->SetUpModel(*data, ref.model, 0, *pictures);
    return true;
}

void CloseModelDirect(engine::World& world) {
    const GameSceneObjects* o = FindGameScene(world);
    GamePlayController* session = o ? o->session.Get() : nullptr;
    // With no scene or an inactive session there is nothing to close, so calling this twice in a
    // row does no harm.
    if (!session || !session->gameObject().activeSelf()) return;
    // With the screens the HUD does the leaving, and the steps below are for a scene without them.
    if (PopupUIGamePlay* hud = o->hud.Get()) {
        hud->ReturnToCatalogue();
        return;
    }
    // Done before the model is despawned, since a marker still attached to the model would go to
    // the pool with it.
    session->RestorePositionMarkers();
    // Resolving the id gives null when the model is already gone, and the despawn is then skipped.
    if (engine::GameObject* model = world.Resolve(session->transformModel))
        world.Get<engine::ObjectPool>().Despawn(*model);
    session->SetIsTest(false);
    if (auto* rig = o->cameraRig.Get()) rig->ResetDefault();
    // Comes last, after the model and the rig are put back; the inactive session is also what
    // tells the next call that nothing is open.
    session->gameObject().SetActive(false);
}

}  // namespace game
