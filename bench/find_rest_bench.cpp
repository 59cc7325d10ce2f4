// The find-the-rest search: the shortest turn about the pivot that shows one marble, in a
// model of 20,000 marbles on the marble grid (six parts, hollow shells one marble thick), from
// the game's camera. Against one ray cast in the same scene: the search costs that many rays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/gameplay/reveal_turn.h"

namespace {

using namespace engine;

constexpr int kParts = 6;
constexpr float kSpacing = 0.1f;

struct Model {
    World world;
    std::vector<GameObject*> parts;
    game::RevealView view;
    glm::vec3 pivot{0.0f};
};

// Stacked ellipsoid shells, bottom up, grown until the model holds `total` marbles.
std::vector<std::vector<glm::vec4>> Shells(int total) {
    for (float scale = 0.5f;; scale *= 1.03f) {
        std::vector<std::vector<glm::vec4>> parts(kParts);
        int count = 0;
        for (int p = 0; p < kParts; ++p) {
            const glm::vec3 axes = scale * glm::vec3(1.2f + 0.2f * float(p % 3), 0.6f, 1.0f);
            const glm::ivec3 n = glm::ivec3(axes / kSpacing) + 1;
            for (int z = -n.z; z <= n.z; ++z)
                for (int y = -n.y; y <= n.y; ++y)
                    for (int x = -n.x; x <= n.x; ++x) {
                        const glm::vec3 c = glm::vec3(x, y, z) * kSpacing;
                        const float d = glm::length(c / axes);
                        // A shell about one marble thick.
                        if (d > 1.0f || d < 1.0f - 1.2f * kSpacing / std::min(axes.x, std::min(axes.y, axes.z))) continue;
                        parts[size_t(p)].emplace_back(c.x, c.y + float(p) * 1.2f * scale, c.z, kSpacing * 0.5f);
                        ++count;
                    }
        }
        if (count >= total) return parts;
    }
}

Model& ModelOf() {
    static Model* m = [] {
        auto* model = new Model;
        float top = 0.0f;
        for (auto& spheres : Shells(20000)) {
            for (const glm::vec4& s : spheres) top = std::max(top, s.y);
            GameObject& go = model->world.CreateObject("part");
            go.AddComponent<SphereGroupCollider>().SetSpheres(std::move(spheres));
            model->parts.push_back(&go);
        }
        model->pivot = {0.0f, top * 0.5f, 0.0f};
        // The game's framing: the camera in front, looking along +z at the model's middle.
        model->view.eye = model->pivot + glm::vec3(0.0f, 0.5f, -3.0f * top);
        model->view.forward = {0, 0, 1};
        model->view.tanHalfFov = std::tan(glm::radians(30.0f));
        return model;
    }();
    return *m;
}

int CountMarbles(const Model& m) {
    int n = 0;
    for (GameObject* go : m.parts) n += go->GetComponent<SphereGroupCollider>()->count();
    return n;
}

// The middle part's marble farthest from the eye: the worst place a visible marble can be.
game::RevealTarget FarSide(const Model& m) {
    GameObject* go = m.parts[kParts / 2];
    const auto& spheres = go->GetComponent<SphereGroupCollider>()->spheres();
    int best = 0;
    for (int i = 1; i < int(spheres.size()); ++i)
        if (spheres[size_t(i)].z > spheres[size_t(best)].z) best = i;
    return {go->id(), best, glm::vec3(spheres[size_t(best)])};
}

void BM_OneRay(benchmark::State& state) {
    Model& m = ModelOf();
    const Physics& physics = m.world.Get<Physics>();
    const game::RevealTarget target = FarSide(m);
    for (auto _ : state) {
        auto hit = physics.Raycast(Ray{m.view.eye, glm::normalize(target.centre - m.view.eye)}, 100.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["marbles"] = CountMarbles(m);
}

void BM_SearchFarSide(benchmark::State& state) {
    Model& m = ModelOf();
    const Physics& physics = m.world.Get<Physics>();
    const game::RevealTarget target = FarSide(m);
    bool found = false;
    for (auto _ : state) {
        auto turn = game::FindRevealTurn(physics, m.view, m.pivot, target, kAllLayers, 100.0f);
        found = turn.has_value();
        benchmark::DoNotOptimize(turn);
    }
    state.counters["found"] = found;
    state.counters["marbles"] = CountMarbles(m);
}

// A marble no side shows (inside a shell): every direction is tried, the most the search
// ever casts.
void BM_SearchEnclosed(benchmark::State& state) {
    Model& m = ModelOf();
    const Physics& physics = m.world.Get<Physics>();
    GameObject* go = m.parts[kParts / 2];
    const auto& spheres = go->GetComponent<SphereGroupCollider>()->spheres();
    glm::vec3 centre(0.0f);
    for (const glm::vec4& s : spheres) centre += glm::vec3(s);
    centre /= float(spheres.size());
    // Aimed at the middle of a shell: a target no ray reaches.
    const game::RevealTarget target{go->id(), -2, centre};
    bool found = true;
    for (auto _ : state) {
        auto turn = game::FindRevealTurn(physics, m.view, m.pivot, target, kAllLayers, 100.0f);
        found = turn.has_value();
        benchmark::DoNotOptimize(turn);
    }
    state.counters["found"] = found;
    state.counters["rays"] = game::RevealTurnMaxRays();
}

BENCHMARK(BM_OneRay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFarSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchEnclosed)->Unit(benchmark::kMicrosecond);

}  // namespace
