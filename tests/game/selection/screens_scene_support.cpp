/*
 * Builds a whole game scene headless and drives it as a player would, so that tests can read the
 * screens' state afterwards. The constructor turns a ScreensContent into stored keys, a catalogue,
 * a palette and template loaders, then loads the scene, whose build callback fills `objects`.
 * Input helpers queue pointer or wheel events on the world's input and tick the world so that the
 * game takes them in. The accessors reach the controllers through `objects`, so they depend on the
 * scene having been built. Time moves only when a helper ticks the world, in steps of 1/60 s.
 */
#include "tests/game/selection/screens_scene.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "engine/ui/image_store.h"
#include "engine/ui/rect_transform.h"
#include "game/data/key_save_manager.h"
#include "game/notifications/notification_plan.h"
#include "game/ui/daily_gift_day.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/services/analytics_journal.h"
#include "game/ui/button_feedback.h"
#include "game/ui/popup_ui_game_play.h"
#include "sdk/analytics/analytics_log.h"
#include "sdk/haptics/haptics.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {

// A model in `missingPictures` keeps its catalogue entry and only its picture paths change. Car
// normally gets Sprites/Models/Car_FullColor and Car_Default; when listed as missing it gets
// Nowhere_FullColor and Nowhere_Default.
Catalogue CatalogueWithPictures(const Layout& layout, const std::set<TypeModel>& missingPictures) {
    Catalogue c;
    for (const auto& [cat, models] : layout) {
        c.assetCatergory.Catergorys.Add(cat, "Sprites/Catergory/" + std::string(ToString(cat)));
        DataConfig config;
        for (TypeModel m : models) {
            const std::string base = missingPictures.count(m) ? "Sprites/Models/Nowhere_" : "Sprites/Models/" + std::string(ToString(m)) + "_";
            config.AssetModels.Add(m, AssetModel{base + "FullColor", base + "Default"});
        }
        c.configs.Set(cat, std::move(config));
    }
    return c;
}

// The order matters here: the store is opened first, `prepare` writes its keys, the defaults fill
// only the keys still absent, the source is completed, and only then is the scene loaded.
ScreensScene::ScreensScene(ScreensContent content, const std::filesystem::path& storeFile) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // Opened before `prepare` and the key checks below, so that they work on what an earlier run
    // left in this file.
    if (!storeFile.empty()) world.Get<engine::SaveStore>().Open(storeFile);
    world.Get<engine::ResourceStore>().SetRoot(MARBLES_TEST_CONTENT_DIR);
    world.Get<engine::ImageStore>().SetRoot(MARBLES_TEST_CONTENT_DIR);
    world.Get<engine::Input>().SetScreenSize(1080, 1920);
    if (content.prepare) content.prepare(world);
    // The tutorial is over, so the session shows its auto-fill buttons.
    if (!world.Get<engine::SaveStore>().Exists(KeySaveManager::KeyTut))
        world.Get<engine::SaveStore>().Save(KeySaveManager::KeyTut, true);
    // A returning player has answered the rating question, unless the scene is a fresh install.
    if (!content.freshInstall && !world.Get<engine::SaveStore>().Exists(KeySaveManager::KeyRating))
        world.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, true);
    // ... and has had today's daily gift.
    if (!content.freshInstall && !world.Get<engine::SaveStore>().Exists(KeySaveManager::KeyYear) &&
        !world.Get<engine::SaveStore>().Exists(KeySaveManager::KeyDate))
        DailyGiftDay::Save(world.Get<engine::SaveStore>(), LocalDate(world.wallClock().Now()));

    source = std::make_shared<GameSceneSource>();
    source->catalogue = CatalogueWithPictures(content.layout, content.missingPictures);
    // Names run from M00 to M07, and red rises by 1/8 for each material, from 0 to 0.875, so no
    // two colours are equal.
    for (int i = 0; i < kPaletteSize; ++i) {
        NamedMaterial m;
        m.name = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        m.material.color = glm::vec4(float(i) / kPaletteSize, 0.6f, 0.4f, 1.0f);
        source->dataAsset.listMaterials.push_back(m);
    }
    source->dataAsset.MaterialWhiteDefault.material.color = glm::vec4(1.0f);
    source->dataAsset.MaterialBlackDefault.material.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);

    // Held by shared pointer because both loader lambdas keep using the map after the constructor
    // returns. `content.templates` is moved from here, so use `templates` from this point on.
    auto templates = std::make_shared<std::map<TypeModel, ModelTemplate>>(std::move(content.templates));
    for (const auto& [cat, models] : content.layout) {
        for (TypeModel m : models) {
            // A template given by the test wins even when the model is also listed as missing. The
            // map is keyed by model alone, so a model placed in two categories shares one
            // template.
            if (templates->count(m) || content.missingTemplates.count(m)) continue;
            std::vector<GridPart> parts;
            for (int p = 0; p < content.defaultParts; ++p) {
                GridPart part;
                std::vector<int> row;
                // Marble values cycle through 1 to 3, shifted by one for each part. With the
                // defaults, part 0 is 1 2 3 1 and part 1 is 2 3 1 2.
                for (int k = 0; k < content.marblesPerPart; ++k) row.push_back(1 + (p + k) % 3);
                part.rows.push_back(row);
                parts.push_back(part);
            }
            (*templates)[m] = MakeGridModel(std::string(ToString(m)), parts);
        }
    }
    // The category is ignored. Each call returns a copy, so a caller that changes its template
    // leaves the stored one as it was; a model without a template gives nullopt.
    source->loadTemplate = [templates](TypeCatergory, TypeModel m) -> std::optional<ModelTemplate> {
        auto it = templates->find(m);
        if (it == templates->end()) return std::nullopt;
        return it->second;
    };
    source->hasTemplate = [templates](TypeCatergory, TypeModel m) { return templates->count(m) > 0; };
    source->withScreens = true;
    // Runs after both loaders are set, so `extend` can wrap or replace them as well as add models.
    if (content.extend) content.extend(world, *source);

    auto shared = source;
    // `objects` is assigned when this callback runs; the accessors dereference its handles without
    // a check.
    world.RegisterScene(kGameSceneIndex, [shared, this](engine::World& w) { objects = BuildGameScene(w, shared); });
    world.LoadScene(kGameSceneIndex);
    Frame();
    Settle();
}

ScreensScene::~ScreensScene() = default;

void ScreensScene::Frame() { world.Tick(kStep); }

void ScreensScene::Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.25 s gives 15 frames.
    const int64_t frames = int64_t(seconds / kStep + 0.5);
    for (int64_t i = 0; i < frames; ++i) Frame();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame, and one met by the final frame still counts.
bool ScreensScene::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int64_t frames = int64_t(maxSeconds / kStep + 0.5);
    for (int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

engine::GameObject* ScreensScene::Find(const std::string& path) const { return world.FindByPath(path); }

bool ScreensScene::Shown(const std::string& path) const {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

glm::vec2 ScreensScene::ScreenCenter(const std::string& path) const {
    engine::GameObject* go = Find(path);
    // A missing element gives (-1, -1), a point off the screen. Tap rules this case out by
    // checking Shown first.
    if (!go) return glm::vec2(-1.0f);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    auto corners = engine::RectTransform::Of(*go).CanvasCorners();
    // The canvas fills the 1080x1920 screen one to one.
    return (corners[0] + corners[2]) * 0.5f;
}

namespace {
// Only hands the event to the input; the caller must run a frame for the game to act on it.
void Feed(engine::World& world, engine::PointerEvent::Type type, glm::vec2 at, int finger = 0) {
    engine::PointerEvent e;
    e.type = type;
    e.id = finger;
    e.position = at;
    world.Get<engine::Input>().Feed(e);
}
}  // namespace

// A failed ASSERT returns from this function alone. The calling test goes on unless it checks for
// the failure itself.
void ScreensScene::Tap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path << " is not shown";
    TapScreen(ScreenCenter(path));
}

// Press and release go in on separate frames. With the settling, one tap takes 17 frames.
void ScreensScene::TapScreen(glm::vec2 screen) {
    Feed(world, engine::PointerEvent::Type::Down, screen);
    Frame();
    Feed(world, engine::PointerEvent::Type::Up, screen);
    Frame();
    Settle();
}

void ScreensScene::Settle() { Run(0.25); }

void ScreensScene::DoubleTap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path << " is not shown";
    const glm::vec2 at = ScreenCenter(path);
    Feed(world, engine::PointerEvent::Type::Down, at);
    Frame();
    Feed(world, engine::PointerEvent::Type::Up, at);
    // The first release and the whole second tap are queued together and handled by a single
    // frame.
    Feed(world, engine::PointerEvent::Type::Down, at);
    Feed(world, engine::PointerEvent::Type::Up, at);
    Frame();
    Frame();
    Frame();
}

// The moves are evenly spaced and the last one lands exactly on `to`. There is no settling, so a
// caller sees the state one frame after the release and must run on for anything that follows.
void ScreensScene::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Feed(world, engine::PointerEvent::Type::Down, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        Feed(world, engine::PointerEvent::Type::Move, from + (to - from) * (float(i) / float(steps)));
        Frame();
    }
    Feed(world, engine::PointerEvent::Type::Up, to);
    Frame();
}

void ScreensScene::Wheel(glm::vec2 at, float steps) {
    engine::WheelEvent e;
    e.delta = steps;
    e.position = at;
    world.Get<engine::Input>().Feed(e);
    Frame();
}

void ScreensScene::OpenFromCatalogue(TypeCatergory catergory, TypeModel model) {
    Tap(kCategories + "/" + std::string(ToString(catergory)));
    // The tile can be tapped because the first Tap has settled and the list is already up.
    Tap(kList + "/" + std::string(ToString(model)));
}

bool ScreensScene::AutoFillUntil(const std::function<bool()>& done, double maxSeconds) {
    // Pressed only while isTest() is false, so a later call carries on with a fill already under
    // way.
    if (!session().isTest()) session().OnClickButtonAutofill();
    return RunUntil(done, maxSeconds);
}

// An rfind from position 0 matches only at the start of the name, so "CommingSun3" is listed as
// "CommingSun" while a tile keeps its model name.
std::vector<std::string> ScreensScene::ListEntries() const {
    std::vector<std::string> out;
    for (engine::GameObject* go : list().VisibleEntries()) {
        std::string name = go->name();
        // Placeholders and slots made up front carry their index.
        if (name.rfind("CommingSun", 0) == 0) name = "CommingSun";
        if (name.rfind("AdsNative", 0) == 0) name = "AdsNative";
        out.push_back(name);
    }
    return out;
}

PopupChooseModelController& ScreensScene::home() const { return *objects.selection.Get(); }
ListModelController& ScreensScene::list() const { return *home().ListModelController.Get(); }
PopupUIGamePlay& ScreensScene::hud() const { return *objects.hud.Get(); }
GamePlayController& ScreensScene::session() const { return *objects.session.Get(); }
PrefabItemModel* ScreensScene::Tile(TypeModel model) const { return list().Tile(model); }
const sdk::AnalyticsLog& ScreensScene::analytics() const { return objects.analytics->log(); }
sdk::RecordingHaptics& ScreensScene::haptics() const {
    // The device is a world subsystem; looking it up may create it.
    return const_cast<engine::World&>(world).Get<sdk::HapticsDevice>().recorded();
}
engine::Camera& ScreensScene::camera() const { return *objects.camera.Get(); }

// Counts afresh from the whole log on each call and matches the full name; compare two calls to
// see what one action sent.
int ScreensScene::EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics().events()) n += e.name == name ? 1 : 0;
    return n;
}

}  // namespace game::test
