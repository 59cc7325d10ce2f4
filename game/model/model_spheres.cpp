/*
 * Computes the sphere list and ray-cast tree of each part from a template and one radius, and
 * checks a finished set against a template by radius and counts.
 */
#include "game/model/model_spheres.h"

#include "game/model/model_template.h"

namespace game {

bool ModelSpheres::Fits(const ModelTemplate& t, float marbleRadius) const {
    // The part counts must match before the loop, which indexes both lists with the same i.
    if (radius != marbleRadius || parts.size() != t.parts.size()) return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].spheres.size() != t.parts[i].marbles.size()) return false;
    return true;
}

std::shared_ptr<const ModelSpheres> PrepareModelSpheres(const ModelTemplate& t, float radius) {
    auto out = std::make_shared<ModelSpheres>();
    out->radius = radius;
    out->parts.resize(t.parts.size());
    for (size_t p = 0; p < t.parts.size(); ++p) {
        PartSpheres& part = out->parts[p];
        part.spheres.reserve(t.parts[p].marbles.size());
        for (const TemplateMarble& m : t.parts[p].marbles) part.spheres.emplace_back(m.localPosition, radius);
        // Built once the part's list is complete; sphere i is marble i.
        part.tree.Build(part.spheres);
    }
    return out;
}

}  // namespace game
