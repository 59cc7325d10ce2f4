/*
 * Builds a scene that runs by itself: a look table, a camera, and a ball of marbles cut into
 * horizontal bands, each its own batch under one root object. A component on the root holds
 * handles to the batches and the particles; every frame it turns the root, which carries the bands
 * along, and repaints random marbles. Look 0 is the base and looks 1 to kColours are the palette,
 * an order that the building and the repainting both rely on.
 */
#include "app/demo_scene.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/render/sphere_shapes.h"
#include "engine/scene/camera.h"

namespace app {

namespace {

constexpr float kMarbleRadius = 0.05f;
constexpr int kBands = 3;
constexpr int kColours = 8;

// Turns the ball and repaints a few marbles each frame, cycling base -> colour.
class DemoSpinner : public engine::Component {
public:
    std::vector<engine::Handle<engine::SphereBatch>> bands;
    engine::Handle<engine::Particles> sparkles;

protected:
    void Update() override {
        float dt = clock().deltaTime();
        // Degrees: 18 per second makes a full turn in 20 seconds.
        angle_ += dt * 18.0f;
        // The right-hand rotation acts first, so the ball is tilted by 20 degrees and then spun
        // about the parent's vertical axis.
        transform().SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
        // The fraction left over is carried to the next frame, so the rate does not depend on the
        // frame rate: a step of 1/60 s adds 4 repaints, one of 1/1000 s adds 0.24 and repaints
        // about every fourth frame.
        carry_ += dt * 240.0f;  // marbles repainted per second
        auto& rng = world().random();
        while (carry_ >= 1.0f) {
            carry_ -= 1.0f;
            engine::SphereBatch* band = bands[size_t(rng.Range(0, int(bands.size())))].Get();
            // The carry was already lowered, so skipping a lost or empty batch cannot loop
            // forever.
            if (!band || band->count() == 0) continue;
            int i = rng.Range(0, band->count());
            uint16_t m = band->material(i);
            // A coloured marble goes back to base; a base one gets a look from 1 to 8. With i = 3
            // in a batch of 100, (21 + 100) % 8 is 1, giving look 2.
            uint16_t next = uint16_t(m == 0 ? 1 + (i * 7 + band->count()) % kColours : 0);
            band->SetMaterial(i, next);
            if (next != 0 && sparkles && rng.Value() < 0.02f) {
                // Instance positions are local to the band, so they go through its transform to
                // follow the turning ball.
                glm::vec3 p = band->transform().TransformPoint(band->instances()[size_t(i)].position);
                sparkles->Emit(p, 10, glm::vec4(1.0f, 0.95f, 0.8f, 1.0f));
            }
        }
    }

private:
    float angle_ = 0;
    float carry_ = 0;
};

}  // namespace

void BuildDemoScene(engine::World& world) {
    auto& materials = world.Get<engine::SphereMaterials>();
    // Indices follow the order of adding, so the table is emptied and the base look goes in before
    // the palette.
    materials.Clear();
    materials.Add({{0.86f, 0.86f, 0.88f, 1.0f}, 0.6f});  // base look
    const glm::vec4 palette[kColours] = {
        {0.93f, 0.26f, 0.24f, 1}, {0.98f, 0.62f, 0.15f, 1}, {0.98f, 0.86f, 0.22f, 1}, {0.30f, 0.74f, 0.33f, 1},
        {0.18f, 0.55f, 0.92f, 1}, {0.48f, 0.32f, 0.82f, 1}, {0.95f, 0.45f, 0.70f, 1}, {0.15f, 0.17f, 0.22f, 1},
    };
    for (const auto& c : palette) materials.Add({c, 0.85f});

    auto& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    cam.backgroundColor = {0.55f, 0.75f, 0.92f, 1.0f};
    camObj.transform().SetPosition({0, 0, -9.0f});

    auto& root = world.CreateObject("Demo Ball");
    auto& spinner = root.AddComponent<DemoSpinner>();
    // A shell two marbles thick; its bands are separate batches, as a model's parts are.
    auto shell = engine::MakeBallShell(18.0f, 16.2f, kMarbleRadius);
    std::vector<std::vector<engine::SphereInstance>> bands(kBands);
    // 18 marble diameters of 0.1 each: the ball reaches from y = -1.8 to 1.8.
    float top = 18.0f * 2.0f * kMarbleRadius;
    for (auto& s : shell) {
        // Maps height to a band: y = 0 gives 1.8 / 3.6 * 3 = 1.5, so band 1. The very top gives 3,
        // which the clamp brings back to band 2.
        int band = std::clamp(int((s.position.y + top) / (2.0f * top) * kBands), 0, kBands - 1);
        s.material = uint16_t(1 + (band * 3 + int(std::floor(s.position.x * 4.0f))) % kColours);
        if (s.material == 0) s.material = 1;
        bands[size_t(band)].push_back(s);
    }
    for (int b = 0; b < kBands; ++b) {
        auto& part = world.CreateObject("Band " + std::to_string(b), &root.transform());
        auto& batch = part.AddComponent<engine::SphereBatch>();
        batch.SetInstances(std::move(bands[size_t(b)]));
        // Update draws an index from this list without checking for an empty one, so the bands
        // must be registered before the first frame.
        spinner.bands.emplace_back(&batch);
    }
    auto& fx = world.CreateObject("Sparkles");
    spinner.sparkles = &fx.AddComponent<engine::Particles>();
}

}  // namespace app
