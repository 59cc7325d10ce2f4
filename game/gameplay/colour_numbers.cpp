/*
 * Numbers the colours in play by their rank and writes those numbers as labels into the shared
 * sphere materials. ShowModel replaces the colour list and SetOn saves the switch; both end in
 * Apply, which brings the labels in line with the two. NumberOf is the one source of the numbers,
 * for buckets and marbles alike.
 */
#include "game/gameplay/colour_numbers.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/sphere_materials.h"
#include "engine/store/save_store.h"
#include "game/data/data_asset.h"
#include "game/data/persisted_keys.h"

namespace game {

bool ColourNumbers::on() const {
    return world().Get<engine::SaveStore>().Load<bool>(SaveKeys::ColourNumbers, SaveDefaults::ColourNumbers);
}

void ColourNumbers::SetOn(bool value) {
    world().Get<engine::SaveStore>().Save<bool>(SaveKeys::ColourNumbers, value);
    Apply();
}

void ColourNumbers::ShowModel(std::vector<int> colours) {
    std::sort(colours.begin(), colours.end());
    // unique removes only neighbouring duplicates and NumberOf searches by halves, so both rely on
    // the sort. Colours 7, 2, 7, 5 become 2, 5, 7: NumberOf(5) is 2 and NumberOf(3) is 0.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    colours_ = std::move(colours);
    Apply();
}

int ColourNumbers::NumberOf(int colour) const {
    auto it = std::lower_bound(colours_.begin(), colours_.end(), colour);
    return it != colours_.end() && *it == colour ? int(it - colours_.begin()) + 1 : 0;
}

const char* ColourNumbers::ShapeName(int shape) {
    static constexpr const char* kNames[kShapes] = {"circle", "square", "triangle", "diamond",
                                                    "star",   "hexagon", "heart", "plus"};
    return shape >= 0 && shape < kShapes ? kNames[shape] : "";
}

void ColourNumbers::Apply() {
    const DataAsset* asset = DataAsset::I();
    if (!asset) return;
    auto& table = world().Get<engine::SphereMaterials>();
    const bool shown = on();
    // A pulse's flash keeps the number its marble shows.
    for (const auto* looks : {&asset->listPendingMaterials, &asset->listFlashMaterials}) {
        // The position in either list is the colour, and the value found there is an index into
        // the material table.
        for (size_t colour = 0; colour < looks->size(); ++colour) {
            uint16_t index = (*looks)[colour];
            if (index >= table.list().size()) continue;
            // Label 0 means no number, for the switch being off as well as for a colour outside
            // the model; larger numbers stop at 99.
            int label = shown ? std::min(NumberOf(int(colour)), 99) : 0;
            // Materials that already carry the right label are not written again.
            if (table.list()[index].label == label) continue;
            engine::SphereMaterial m = table.list()[index];
            m.label = label;
            table.Set(index, m);
        }
    }
}

}  // namespace game
