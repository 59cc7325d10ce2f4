// Writes a progress record into <save-dir>/save.db for the e2e check of --list: the first model
// of the catalogue half coloured (rounded up), the second finished. Prints the two
// CATEGORY/MODEL names, one a line.
#include <filesystem>
#include <iostream>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_setup.h"
#include "game/data/resource_json_reader.h"
#include "game/model/template_loader.h"
#include "tests/e2e/seed_record.h"

// Exits with 2 for a wrong argument count and 1 when the catalogue, the store or a template cannot
// be opened, when saving fails or when fewer than two models were found. The record is saved once,
// after the loops, so a template that fails to load ends the run before the seeded entries are
// saved.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: seed_progress_record CONTENT_DIR SAVE_DIR\n";
        return 2;
    }
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(argv[1]);
    auto catalogue = game::LoadCatalogue(game::ResourceJsonReader(resources));
    if (!catalogue) return 1;
    engine::SaveStore* store = seed::OpenSaveStore(world, argv[2]);
    if (!store) return 1;
    auto setUp = game::ProgressRecordStore::SetUp(*store, *catalogue);

    int seeded = 0;
    for (const auto& [cat, icon] : catalogue->assetCatergory.Catergorys) {
        for (const auto& [model, pictures] : catalogue->Config(cat).AssetModels) {
            // This leaves the inner loop only; later categories are still entered and stop here at
            // their first model.
            if (seeded == 2) break;
            auto t = game::LoadModelTemplate(resources, cat, model);
            if (!t) return 1;
            auto record = setUp.record.FindModelShared(cat, model);
            seed::FillPartEntries(*record, *t);
            // With 7 marbles the first model gets (7 + 1) / 2 = 4.
            int left = seeded == 0 ? (t->MarbleCount() + 1) / 2 : t->MarbleCount();
            for (const auto& part : t->parts) {
                // The entry exists because FillPartEntries ran first; the result of Find is used
                // unchecked.
                auto& entry = *record->DataPartTheModel.Find(game::TypePartFromIndex(part.typePart));
                // `left` carries over from part to part: with 4 to colour and parts of 3 and 5
                // marbles, the first part is filled and the second gets one. A part reached with
                // nothing left is not marked as shown.
                for (int id = 0; id < int(part.marbles.size()) && left > 0; ++id, --left) {
                    game::AddIdColorMaskFill(*entry, id);
                    entry->IsShow = true;
                }
            }
            game::CheckModelPlay(*record);
            record->IsDone = seeded == 1;
            std::cout << game::ToString(cat) << "/" << game::ToString(model) << "\n";
            ++seeded;
        }
    }
    return game::ProgressRecordStore::Save(*store, setUp.record) && seeded == 2 ? 0 : 1;
}
