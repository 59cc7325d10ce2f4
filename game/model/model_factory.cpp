/*
 * Turns a model template into an inactive object tree: a root with the controller, a marker child,
 * and one child per part with its batch, collider and PartTheModel. The pool calls the same
 * builder through the function registered for each model type.
 */
#include "game/model/model_factory.h"

#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/sphere_batch.h"
#include "game/data/data_asset.h"
#include "game/model/model_spheres.h"

namespace game {

engine::GameObject& BuildModelInstance(engine::World& world, const ModelTemplate& t, TypeModel type,
                                       const MarbleLooks* fallbackLooks) {
    // A loaded DataAsset overrides both the given looks and the template's radius; these serve
    // only when there is none.
    MarbleLooks looks = fallbackLooks ? *fallbackLooks : MarbleLooks{};
    float radius = t.marbleRadius;
    if (DataAsset* asset = DataAsset::I(); asset && asset->loaded()) {
        looks = asset->Looks();
        radius = asset->MeshDefault;
    }

    engine::GameObject& root = world.CreateObject(std::string(ToString(type)));
    // Components wake when the finished instance is first activated.
    root.SetActive(false);
    auto& controller = root.AddComponent<ModelController>();
    controller.type = type;
    controller.vecScale = t.vecScale;
    controller.positionMarkers = t.positionMarkers;

    engine::GameObject& middle = world.CreateObject("MiddleToRotate", &root.transform());
    controller.MiddleToRotate = middle.id();

    // Trees made ahead for another radius (or another template) are not used.
    const ModelSpheres* prepared = t.spheres && t.spheres->Fits(t, radius) ? t.spheres.get() : nullptr;
    controller.PartTheModelList.reserve(t.parts.size());
    for (size_t p = 0; p < t.parts.size(); ++p) {
        const TemplatePart& tp = t.parts[p];
        engine::GameObject& go = world.CreateObject(tp.name, &root.transform());
        go.SetLayer(kMarblesLayer);
        go.SetTag(kMarblesTag);
        // The batch and collider are added before PartTheModel so that they are already on the
        // object when Build runs.
        go.AddComponent<engine::SphereBatch>();
        go.AddComponent<engine::SphereGroupCollider>();
        auto& part = go.AddComponent<PartTheModel>();
        // The prepared trees are matched to parts by index, so their order must be that of the
        // template's parts.
        part.Build(tp, looks, radius, &controller, prepared ? &prepared->parts[p] : nullptr);
        controller.PartTheModelList.emplace_back(&part);
    }
    // Applies vecScale, so it must come after the template's scale was copied to the controller.
    controller.SetPositionDefault();
    return root;
}

std::string ModelPoolName(TypeModel type) { return "Model/" + std::string(ToString(type)); }

void RegisterModelTemplate(engine::World& world, TypeModel type, std::shared_ptr<const ModelTemplate> t) {
    // The function holds its own shared pointer, which keeps the template alive for as long as the
    // pool keeps the function. It passes no fallback looks, so without a loaded asset the
    // instances get default MarbleLooks.
    world.Get<engine::ObjectPool>().RegisterTemplate(
        ModelPoolName(type), [type, t](engine::World& w) -> engine::GameObject& {
            return BuildModelInstance(w, *t, type);
        });
}

}  // namespace game
