#pragma once
#include "engine/resources/resource_store.h"
#include "game/data/catalogue.h"
#include "game/data/data_asset.h"

namespace game {

// Reads catalogue documents from the resource store. The store must outlive the reader.
JsonReader ResourceJsonReader(const engine::ResourceStore& resources);

// The palette asset at "Data/DataAsset"; nothing (logged with the path) when missing or malformed.
std::optional<DataAssetContent> LoadDataAssetContent(const engine::ResourceStore& resources);

}  // namespace game
