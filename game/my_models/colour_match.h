#pragma once
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/resources/resource_store.h"
#include "game/data/data_asset.h"
#include "tools/pipeline/palette.h"

namespace game {

// The game's palette in the content pipeline's terms (0..255 colours), from "Data/DataAsset".
pipeline::Palette PipelinePalette(const DataAssetContent& asset);

// The same, read from the resource store; nothing (logged) when the asset is unusable.
std::optional<pipeline::Palette> LoadPipelinePalette(const engine::ResourceStore& resources);

// CIELAB of an sRGB colour given 0..255; distances between these follow how different two
// colours look far better than distances in RGB.
glm::vec3 LabOf(glm::vec3 rgb255);

// Maps each source colour (by key, with how many marbles use it) to a palette number 1..n-1:
// the nearest by perceptual distance, then, while more than `maxColours` numbers are in use,
// the least used number is folded into the nearest number still in use.
std::map<int, int> MatchColours(const std::map<int, glm::vec3>& sourceRgb,
                                const std::map<int, int>& uses, const pipeline::Palette& palette,
                                int maxColours);

}  // namespace game
