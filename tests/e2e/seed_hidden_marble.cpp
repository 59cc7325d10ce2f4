// Writes a progress record into <save-dir>/save.db for the e2e check of the find-the-rest hint:
// in the first part of MODEL, every marble of the colour selected at the start is coloured but
// one that cannot be seen from the opening view (on the far side, behind other marbles).
// Prints "CATEGORY/MODEL colour C marble M". Exit 1 when no such marble exists.
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/app/tap_targets.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_setup.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "game/scenes/game_scene.h"
#include "tests/e2e/seed_record.h"

namespace {

struct Hidden {
    int colour = 0;
    int marble = -1;
    game::TypePart part{};
    std::vector<int> others;  // the colour's other marbles of the part
};

// Opens the model in a world of its own (no save folder, no screens) and picks, of the
// selected colour's marbles, the farthest from the eye that no ray from the eye reaches.
std::optional<Hidden> FindHidden(const std::string& content, const game::ModelRef& ref) {
    engine::World world;
    world.Get<engine::ResourceStore>().SetRoot(content);
    auto source = game::LoadGameSceneSource(world.Get<engine::ResourceStore>(), nullptr);
    if (!source) return std::nullopt;
    source->withScreens = false;
    game::BuildGameScene(world, std::make_shared<const game::GameSceneSource>(std::move(*source)));
    if (!game::OpenModelDirect(world, ref)) return std::nullopt;
    for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);  // dropped in and framed
    const game::GameSceneObjects* scene = game::FindGameScene(world);
    game::GamePlayController* session = scene->session.Get();
    engine::Camera* cam = scene->camera.Get();
    if (!session || !session->CurrentPart() || !session->SelectedBucket() || !cam) return std::nullopt;
    const auto& physics = world.Get<engine::Physics>();
    const int mask = game::TouchLayerMask(world);
    Hidden out;
    out.colour = session->SelectedBucket()->Number;
    out.part = session->CurrentPart()->typePart;
    float farthest = -1.0f;
    const auto targets = game::TapTargets(world);
    for (const game::TapTarget& t : targets) {
        const glm::vec3 s = cam->WorldToScreenPoint(t.worldPosition);
        auto hit = physics.Raycast(cam->ScreenPointToRay(glm::vec2(s)), game::GamePlayController::kRayLength, mask);
        const bool seen = hit && hit->object == t.part && game::MarbleIdFromHit(world, *hit) == t.marbleId;
        if (!seen && s.z > farthest) {
            farthest = s.z;
            out.marble = t.marbleId;
        }
    }
    if (out.marble < 0) return std::nullopt;
    for (const game::TapTarget& t : targets)
        if (t.marbleId != out.marble) out.others.push_back(t.marbleId);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: seed_hidden_marble CONTENT_DIR SAVE_DIR CATEGORY/MODEL\n";
        return 2;
    }
    engine::SetConsoleLogLevel(spdlog::level::err);
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(argv[1]);
    auto source = game::LoadGameSceneSource(resources, nullptr);
    if (!source) return 1;
    auto ref = game::ParseModelRef(source->catalogue, argv[3]);
    if (!ref) {
        std::cerr << "seed_hidden_marble: no model " << argv[3] << "\n";
        return 2;
    }
    auto hidden = FindHidden(argv[1], *ref);
    if (!hidden) {
        std::cerr << "seed_hidden_marble: every marble of the selected colour can be seen\n";
        return 1;
    }
    auto t = source->loadTemplate(ref->catergory, ref->model);
    if (!t) return 1;

    engine::SaveStore* store = seed::OpenSaveStore(world, argv[2]);
    if (!store) return 1;
    auto setUp = game::ProgressRecordStore::SetUp(*store, source->catalogue);
    auto record = setUp.record.FindModelShared(ref->catergory, ref->model);
    seed::FillPartEntries(*record, *t);
    auto& entry = *record->DataPartTheModel.Find(hidden->part);
    for (int id : hidden->others) game::AddIdColorMaskFill(*entry, id);
    entry->IsShow = true;
    game::CheckModelPlay(*record);
    std::cout << argv[3] << " colour " << hidden->colour << " marble " << hidden->marble << "\n";
    return game::ProgressRecordStore::Save(*store, setUp.record) ? 0 : 1;
}
