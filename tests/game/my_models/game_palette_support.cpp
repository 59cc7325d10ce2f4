/*
 * Loads the game's palette from the test content and converts it to the pipeline's form.
 */
#include "game/my_models/game_palette_support.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/resources/resource_store.h"
#include "game/data/resource_json_reader.h"
#include "game/my_models/colour_match.h"

namespace game::testing {

const pipeline::Palette& ShippedPalette() {
    // Built on the first call and kept, so the temporary world can go; after a throw the next call
    // tries again.
    static const pipeline::Palette palette = [] {
        engine::World world;
        auto& resources = world.Get<engine::ResourceStore>();
        resources.SetRoot(MARBLES_TEST_CONTENT_DIR);
        auto asset = LoadDataAssetContent(resources);
        if (!asset) throw std::runtime_error("no palette in the test content");
        return PipelinePalette(*asset);
    }();
    return palette;
}

}  // namespace game::testing
