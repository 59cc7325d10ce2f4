/*
 * Turns the marble look content from JSON into checked values, then registers those as materials
 * in the world's shared table and keeps the indices it gets back. Parsing is all or nothing: the
 * first bad field ends it with a reason, so loading only ever sees complete content. Loading
 * derives two further looks per palette colour from the dimmed default, and keeps its lists
 * parallel, so one colour number indexes them all.
 */
#include "game/data/data_asset.h"

#include <cmath>

namespace game {

using nlohmann::ordered_json;

namespace {

// How strongly a still-to-colour marble glows: enough to pick it out of a crowd of dimmed ones
// from across the model, not so much that its colour washes out.
constexpr float kPendingGlow = 0.6f;
// A dark one glows fully: its light rim is what sets it apart from the dark coloured marbles
// around it, as its tint alone cannot while staying well apart from the dimmed look.
constexpr float kDarkPendingGlow = 1.0f;

// Fills `out` field by field, so a failure can leave it half written; both uses in the parser then
// drop the whole result. A missing name or gloss is accepted and leaves the value `out` already
// had.
bool ReadMaterial(const ordered_json& j, const std::string& where, NamedMaterial& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = where + ": " + why;
        return false;
    };
    if (!j.is_object()) return fail("is not an object");
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return fail("name must be text");
        out.name = it->get<std::string>();
    }
    auto color = j.find("color");
    if (color == j.end() || !color->is_array() || color->size() < 3 || color->size() > 4)
        return fail("color must be a list of 3 or 4 numbers");
    // Starting from ones makes a three-number colour opaque: [0.2, 0.4, 1.5] becomes (0.2, 0.4, 1,
    // 1), the 1.5 being clamped rather than refused.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < color->size(); ++i) {
        const auto& v = (*color)[i];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return fail("color must hold numbers");
        c[int(i)] = std::clamp(float(v.get<double>()), 0.0f, 1.0f);
    }
    out.material.color = c;
    if (auto it = j.find("gloss"); it != j.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>())) return fail("gloss must be a number");
        out.material.gloss = std::clamp(float(it->get<double>()), 0.0f, 1.0f);
    }
    return true;
}

}  // namespace

std::optional<DataAssetContent> DataAssetContentFromJson(const ordered_json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<DataAssetContent> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("the asset is not an object");
    DataAssetContent out;
    auto list = j.find("listMaterials");
    if (list == j.end() || !list->is_array() || list->empty())
        return fail("listMaterials must be a non-empty list");
    for (size_t i = 0; i < list->size(); ++i) {
        NamedMaterial m;
        // One bad entry refuses the list instead of being skipped, since an entry's position is
        // its colour number and a gap would shift those after it.
        if (!ReadMaterial((*list)[i], "listMaterials[" + std::to_string(i) + "]", m, error)) return std::nullopt;
        out.listMaterials.push_back(std::move(m));
    }
    for (auto [field, target] : {std::pair{"MaterialWhiteDefault", &out.MaterialWhiteDefault},
                                 std::pair{"MaterialBlackDefault", &out.MaterialBlackDefault}}) {
        auto it = j.find(field);
        if (it == j.end()) return fail(std::string(field) + " is missing");
        if (!ReadMaterial(*it, field, *target, error)) return std::nullopt;
    }
    auto mesh = j.find("MeshDefault");
    if (mesh == j.end() || !mesh->is_object() || !mesh->contains("radius") || !(*mesh)["radius"].is_number())
        return fail("MeshDefault must give a radius");
    double r = (*mesh)["radius"].get<double>();
    // Unlike colours, a radius outside the range is refused, not clamped; exactly 10 still passes.
    if (!std::isfinite(r) || r <= 0 || r > 10) return fail("MeshDefault radius is out of range");
    out.meshRadius = float(r);
    return out;
}

void DataAsset::Load(const DataAssetContent& content) {
    // Without this guard a repeated call would add every material to the shared table again. Later
    // content is ignored, even when it differs.
    if (loaded_) return;
    loaded_ = true;
    auto& table = world().Get<engine::SphereMaterials>();
    listMaterials.clear();
    colors_.clear();
    for (const auto& m : content.listMaterials) {
        listMaterials.push_back(table.Add(m.material));
        colors_.push_back(m.material.color);
    }
    MaterialWhiteDefault = table.Add(content.MaterialWhiteDefault.material);
    MaterialBlackDefault = table.Add(content.MaterialBlackDefault.material);
    listPendingMaterials.clear();
    listFlashMaterials.clear();
    const glm::vec3 dimmed(content.MaterialBlackDefault.material.color);
    for (const auto& m : content.listMaterials) {
        // Starts as a copy so that gloss carries over; the tint has no alpha, so that is taken
        // from the palette colour.
        engine::SphereMaterial pending = m.material;
        const glm::vec3 tint = PendingTint(glm::vec3(m.material.color), dimmed);
        const bool dark = IsDarkPending(tint);
        pending.color = glm::vec4(tint, m.material.color.a);
        pending.glow = dark ? kDarkPendingGlow : kPendingGlow;
        listPendingMaterials.push_back(table.Add(pending));
        // A look that is not dark reuses its pending index as its flash, which keeps the lists
        // equally long without another material. Ten colours of which two are dark make 24
        // additions: 10 palette, 2 defaults, 10 pending, 2 flashes.
        if (!dark) {
            listFlashMaterials.push_back(listPendingMaterials.back());
            continue;
        }
        // Copied from the pending look to keep its full glow, but tinted from the palette colour
        // itself.
        engine::SphereMaterial flash = pending;
        flash.color = glm::vec4(FlashTint(glm::vec3(m.material.color)), m.material.color.a);
        listFlashMaterials.push_back(table.Add(flash));
    }
    MeshDefault = content.meshRadius;
}

MarbleLooks DataAsset::Looks() const {
    MarbleLooks looks;
    looks.palette = listMaterials;
    looks.pending = listPendingMaterials;
    looks.flash = listFlashMaterials;
    looks.white = MaterialWhiteDefault;
    looks.black = MaterialBlackDefault;
    return looks;
}

glm::vec4 DataAsset::PaletteColor(int number) const {
    if (number < 0 || size_t(number) >= colors_.size()) return glm::vec4(1.0f);
    return colors_[size_t(number)];
}

DataAsset& DataAsset::Create(engine::World& world, const DataAssetContent& content, engine::Transform* parent) {
    // An existing asset stays where it is: `world` and `parent` are not used, and `content` counts
    // only if it was not loaded yet.
    if (DataAsset* existing = I()) {
        existing->Load(content);
        return *existing;
    }
    auto& go = world.CreateObject("DataAsset", parent);
    auto& asset = go.AddComponent<DataAsset>();
    asset.Load(content);
    return asset;
}

}  // namespace game
