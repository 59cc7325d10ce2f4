#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/singleton.h"
#include "engine/render/sphere_materials.h"
#include "game/data/marble_looks.h"

namespace game {

// A material as the content names it; the name of a palette entry carries its colour number.
struct NamedMaterial {
    std::string name;
    engine::SphereMaterial material;
};

// The content of "Data/DataAsset":
//   {"listMaterials":[{"name":"M00_Base","color":[r,g,b],"gloss":0.8}, ...],
//    "MaterialWhiteDefault":{...}, "MaterialBlackDefault":{...}, "MeshDefault":{"radius":0.05}}
// Colours are 0..1 with an optional alpha.
struct DataAssetContent {
    std::vector<NamedMaterial> listMaterials;
    NamedMaterial MaterialWhiteDefault;
    NamedMaterial MaterialBlackDefault;
    float meshRadius = 0.05f;  // the shared marble shape: every marble and its collider
};
std::optional<DataAssetContent> DataAssetContentFromJson(const nlohmann::ordered_json& j,
                                                         std::string* error = nullptr);

// The palette of marble looks, the two default looks and the shared marble shape; one per
// scene, reached through DataAsset::I().
class DataAsset : public engine::Singleton<DataAsset> {
public:
    // Material indices in the shared table, by colour number.
    std::vector<uint16_t> listMaterials;
    uint16_t MaterialWhiteDefault = 0;
    uint16_t MaterialBlackDefault = 0;
    // The still-to-colour look of each colour number (PendingTint), glowing.
    std::vector<uint16_t> listPendingMaterials;
    // The bright beat of a hint's pulse of each colour number (MarbleLooks::flash).
    std::vector<uint16_t> listFlashMaterials;
    float MeshDefault = 0.05f;  // marble radius

    // Adds the materials to the shared table; a second call does nothing.
    void Load(const DataAssetContent& content);
    bool loaded() const { return loaded_; }

    MarbleLooks Looks() const;
    int PaletteSize() const { return int(listMaterials.size()); }
    // Colour of palette entry n (bucket tints, pictures); white for an unknown number.
    glm::vec4 PaletteColor(int number) const;

    // The scene's DataAsset, creating it under `parent` (loaded with `content`) when none exists.
    static DataAsset& Create(engine::World& world, const DataAssetContent& content,
                             engine::Transform* parent = nullptr);

private:
    std::vector<glm::vec4> colors_;
    bool loaded_ = false;
};

}  // namespace game
