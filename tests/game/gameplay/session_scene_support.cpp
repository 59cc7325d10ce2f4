/*
 * Builds a headless game session on made-up models and drives it for the tests. The constructor
 * fills a content source and builds the scene from it, Open starts a model, and Run and RunUntil
 * advance the world in fixed steps. Touches enter through the world's input as pointer events,
 * with tests ticking in between. The readers at the end look at the live model, so a model must be
 * open before they are called.
 */
#include "tests/game/gameplay/session_scene.h"

#include "engine/app/fixed_step_loop.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/model/part_the_model.h"
#include "game/data/progress_record.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {

ModelTemplate MakeGridModel(const std::string& type, const std::vector<GridPart>& parts) {
    ModelTemplate t;
    t.type = type;
    float base = 0.0f;
    for (size_t p = 0; p < parts.size(); ++p) {
        TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = int(p);
        part.resetVector3 = glm::vec3(0.0f);
        const auto& rows = parts[p].rows;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // Centres each row on its own width: three marbles land at x = -0.1, 0 and 0.1.
                float x = 0.1f * (float(c) - float(rows[r].size() - 1) * 0.5f);
                // Appended row by row from the bottom, so in rows of five the second row starts at
                // index 5.
                part.marbles.push_back({{x, base + 0.1f * float(r), 0.0f}, rows[r][c]});
            }
        }
        // Leaves one empty row between parts: three rows from base 0 reach y = 0.2, and the next
        // part starts at 0.4.
        base += 0.1f * float(rows.size()) + 0.1f;
        t.parts.push_back(part);
    }
    return t;
}

ModelTemplate MakeLargeModel(const std::string& type, int count, int colours, int parts) {
    ModelTemplate t;
    t.type = type;
    const int perPart = count / parts;
    for (int p = 0; p < parts; ++p) {
        TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = p;
        // The last part takes the remainder of the division: 4000 marbles in 3 parts give 1333,
        // 1333 and 1334.
        const int n = p == parts - 1 ? count - perPart * (parts - 1) : perPart;
        for (int i = 0; i < n; ++i) {
            // A shell-like sheet 40 marbles wide, rising part by part.
            float x = 0.1f * float(i % 40) - 2.0f;
            // The integer division gives the row. Each row rises only 0.005, and z wraps after 20
            // rows, so marble 800 is back at z = 0 but 0.1 higher than marble 0 and does not
            // coincide with it.
            float y = 0.1f * float(i / 40) * 0.05f + float(p) * 0.5f;
            float z = 0.1f * float((i / 40) % 20);
            part.marbles.push_back({{x, y, z}, 1 + (i % colours)});
        }
        t.parts.push_back(part);
    }
    return t;
}

SessionScene::SessionScene(std::map<TypeModel, ModelTemplate> templates, const std::filesystem::path& storeFile,
                           const std::function<void(DataAssetContent&)>& palette) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // Opened before the scene is built, so the build already runs against the stored data.
    if (!storeFile.empty()) world.Get<engine::SaveStore>().Open(storeFile);
    source = std::make_shared<GameSceneSource>();
    source->catalogue = MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}},
                                       {TypeCatergory::Special, {TypeModel::Minions}}});
    for (int i = 0; i < kPaletteSize; ++i) {
        NamedMaterial m;
        m.name = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        m.material.color = glm::vec4(float(i) / kPaletteSize, 0.5f, 0.5f, 1.0f);
        source->dataAsset.listMaterials.push_back(m);
    }
    source->dataAsset.MaterialWhiteDefault.material.color = glm::vec4(1.0f);
    source->dataAsset.MaterialBlackDefault.material.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    // Runs after the defaults are set, so it can override any of them.
    if (palette) palette(source->dataAsset);
    // The loader shares ownership of the map, which therefore outlives this constructor. Each load
    // returns a copy, leaving the template unchanged for the next opening.
    auto shared = std::make_shared<std::map<TypeModel, ModelTemplate>>(std::move(templates));
    source->loadTemplate = [shared](TypeCatergory, TypeModel m) -> std::optional<ModelTemplate> {
        auto it = shared->find(m);
        if (it == shared->end()) return std::nullopt;
        return it->second;
    };
    objects = BuildGameScene(world, source);
}

SessionScene::~SessionScene() = default;

void SessionScene::Open(TypeModel model) {
    TypeCatergory cat = model == TypeModel::Minions ? TypeCatergory::Special : TypeCatergory::Vehicle;
    std::string error;
    // A failed assertion returns from Open only; the calling test carries on.
    ASSERT_TRUE(OpenModelDirect(world, ModelRef{cat, model}, &error)) << error;
}

void SessionScene::Run(double seconds) {
    // Rounds to the nearest frame, so a quotient just under a whole number loses no step: 0.45 s
    // is 27 frames.
    const int64_t frames = int64_t(seconds / kStep + 0.5);
    for (int64_t i = 0; i < frames; ++i) world.Tick(kStep);
}

bool SessionScene::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int64_t frames = int64_t(maxSeconds / kStep + 0.5);
    for (int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        world.Tick(kStep);
    }
    // One more check after the last tick, so a condition met on the final frame still counts.
    return done();
}

GamePlayController& SessionScene::session() const { return *objects.session.Get(); }

ModelController& SessionScene::model() const { return *session().model.Get(); }

DataModel& SessionScene::record(TypeModel model) const {
    TypeCatergory cat = model == TypeModel::Minions ? TypeCatergory::Special : TypeCatergory::Vehicle;
    return *const_cast<engine::World&>(world).Get<ProgressRecord>().record().FindModel(cat, model);
}

int SessionScene::Coloured(int index) const {
    PartTheModel* p = model().Part(index);
    // Counts landed marbles, so it can lag behind Claimed while some are still falling. A missing
    // part counts as 0 in both.
    return p ? p->MarbleCount() - p->quantityMarblesUncolor : 0;
}

int SessionScene::Claimed(int index) const {
    PartTheModel* p = model().Part(index);
    int n = 0;
    if (p)
        for (const Marbles& m : p->MarblesList) n += m.isFillColor ? 1 : 0;
    return n;
}

namespace {
void Feed(engine::World& world, engine::PointerEvent::Type type, int finger, glm::vec2 at) {
    engine::PointerEvent e;
    e.type = type;
    e.id = finger;
    e.position = at;
    world.Get<engine::Input>().Feed(e);
}
}  // namespace

void SessionScene::Down(int finger, glm::vec2 at) { Feed(world, engine::PointerEvent::Type::Down, finger, at); }
void SessionScene::Move(int finger, glm::vec2 to) { Feed(world, engine::PointerEvent::Type::Move, finger, to); }
void SessionScene::Up(int finger, glm::vec2 at) { Feed(world, engine::PointerEvent::Type::Up, finger, at); }
void SessionScene::Cancel(int finger, glm::vec2 at) { Feed(world, engine::PointerEvent::Type::Cancel, finger, at); }

glm::vec2 SessionScene::ScreenOf(int part, int id) const {
    PartTheModel* p = model().Part(part);
    // Uses the part's current transform, so the point is good only until the model or camera
    // moves. The part must exist; an id out of range throws.
    glm::vec3 w = p->transform().TransformPoint(p->MarblesList.at(size_t(id)).localPosition());
    return glm::vec2(objects.camera->WorldToScreenPoint(w));
}

std::vector<int> SessionScene::ClaimedIds(int part) const {
    std::vector<int> out;
    PartTheModel* p = model().Part(part);
    for (const Marbles& m : p->MarblesList)
        if (m.isFillColor) out.push_back(m.Id);
    return out;
}

}  // namespace game::test
