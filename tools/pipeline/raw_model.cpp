#include "tools/pipeline/raw_model.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pipeline {

bool BuildRawModel(const ShapeScript& script, const std::vector<Voxel>& marbles,
                   const Palette& palette, game::RawModel* out, std::string* error) {
    game::RawModel raw;
    raw.type = script.model;
    raw.marbleRadius = palette.marbleRadius;
    // Half a turn selects the height-first marble ordering, so a part's marbles (and the
    // auto-fill that follows their order) go from the bottom up. Positions are not turned.
    raw.parentYawDegrees = 180;
    const int partCount = int(script.parts.size());
    if (marbles.empty()) {
        if (error) *error = script.model + ": no marbles";
        return false;
    }
    glm::ivec3 lo(INT_MAX), hi(INT_MIN);
    for (const Voxel& v : marbles) lo = glm::min(lo, v.cell), hi = glm::max(hi, v.cell);
    const float heightMarbles = float(hi.y - lo.y + 1);
    raw.vecScale = glm::vec3(kReferenceHeightMarbles / heightMarbles);

    // Positions are worked out in whole hundredths and divided once, so every number is the
    // float nearest its short decimal and the template files stay small.
    auto hundredths = [](int h) { return float(h) / 100.0f; };
    std::vector<int> restHundredths(static_cast<size_t>(partCount), 0);
    raw.parts.resize(size_t(partCount));
    for (int p = 0; p < partCount; ++p) {
        raw.parts[size_t(p)].name = script.parts[size_t(p)];
        // Rest heights rise with the authored order, so the game's sort by height keeps it;
        // steps of at least 0.4 / 30 stay apart after rounding to hundredths.
        restHundredths[size_t(p)] = int(std::lround(kRestHeightSpan * 100.0f * float(p) / float(partCount)));
        raw.parts[size_t(p)].localPosition = {0.0f, hundredths(restHundredths[size_t(p)]), 0.0f};
    }
    for (const Voxel& v : marbles) {
        if (v.part < 0 || v.part >= partCount || v.colour <= 0) {
            if (error) *error = script.model + ": marble without a part or colour";
            return false;
        }
        game::RawPart& part = raw.parts[size_t(v.part)];
        game::RawMarble m;
        const int step = int(std::lround(kSpacing * 100.0f));
        m.localPosition = {hundredths(v.cell.x * step),
                           hundredths(v.cell.y * step - restHundredths[size_t(v.part)]),
                           hundredths(v.cell.z * step)};
        m.materialName = palette.MaterialName(v.colour);
        part.marbles.push_back(std::move(m));
    }
    for (const game::RawPart& part : raw.parts)
        if (part.marbles.empty()) {
            if (error) *error = script.model + ": part " + part.name + " has no visible marbles";
            return false;
        }

    // Markers: one above the middle (index 0, which the game never throws from) and three
    // on a ring above the model, the first in front, the others behind to the sides.
    const float top = float(hi.y) * kSpacing;
    const float reach =
        std::max({std::abs(float(lo.x)), std::abs(float(hi.x)), std::abs(float(lo.z)),
                  std::abs(float(hi.z))}) * kSpacing;
    const float ringHeight = top + 0.6f * std::max(1.0f, reach);
    raw.positionMarkers.push_back({0.0f, hundredths(int(std::lround((top + 1.0f) * 100))), 0.0f});
    for (int k = 0; k < 3; ++k) {
        float a = glm::radians(-90.0f + 120.0f * float(k));
        raw.positionMarkers.push_back({hundredths(int(std::lround(reach * std::cos(a) * 100))),
                                       hundredths(int(std::lround(ringHeight * 100))),
                                       hundredths(int(std::lround(reach * std::sin(a) * 100)))});
    }
    *out = std::move(raw);
    return true;
}

}  // namespace pipeline
