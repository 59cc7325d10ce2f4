/*
 * Builds a ball of small spheres split into horizontal bands and keeps it turning while single
 * marbles switch between blank and coloured. MakeTurningMarbleBall sorts the shell's instances
 * into bands, gives each band its own batch and stores handles to them on the component. Update
 * then picks random marbles through those handles and sometimes emits sparkles where one has just
 * gained a colour.
 */
#include "game/app/marble_ball.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_shapes.h"

namespace game {

namespace {
constexpr float kMarbleRadius = 0.05f;
constexpr int kBands = 3;
constexpr float kSparkleChance = 0.02f;
}  // namespace

void TurningMarbleBall::Update() {
    const float dt = clock().deltaTime();
    angle_ += dt * kDegreesPerSecond;
    // The right-hand factor applies first: the ball is tilted, then spun about its parent's
    // vertical axis, so the tilt turns along with it.
    transform().SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
    // The fraction left over is kept between frames, so the rate doesn't depend on frame rate. At
    // 240 a second, a 1/60 s frame makes 4 repaints; a 1/144 s frame adds about 1.67, makes one
    // and carries 0.67.
    carry_ += dt * kRepaintsPerSecond;
    auto& rng = world().random();
    while (carry_ >= 1.0f) {
        carry_ -= 1.0f;
        engine::SphereBatch* band = bands.empty() ? nullptr : bands[size_t(rng.Range(0, int(bands.size())))].Get();
        // A missing or empty band still uses up its repaint, since carry_ has already dropped; the
        // loop therefore ends even with no bands at all.
        if (!band || band->count() == 0) continue;
        const int i = rng.Range(0, band->count());
        // Coloured marbles go blank, blank ones get a look from 1 to colours. With i = 3, 100
        // marbles and 5 colours: 1 + 121 % 5 = 2.
        const uint16_t next = uint16_t(band->material(i) == 0 ? 1 + (i * 7 + band->count()) % std::max(1, colours) : 0);
        band->SetMaterial(i, next);
        if (next != 0 && sparkles && rng.Value() < kSparkleChance) {
            const glm::vec3 p = band->transform().TransformPoint(band->instances()[size_t(i)].position);
            sparkles->Emit(p, 10, glm::vec4(1.0f, 0.95f, 0.8f, 1.0f));
        }
    }
}

TurningMarbleBall& MakeTurningMarbleBall(engine::World& world, engine::Transform* parent, glm::vec3 position,
                                         float radius, int colours) {
    engine::GameObject& root = world.CreateObject("MarbleBall", parent);
    root.transform().SetLocalPosition(position);
    auto& ball = root.AddComponent<TurningMarbleBall>();
    // At least 1, because the value is used as a modulus below.
    ball.colours = std::max(1, colours);
    // A shell two marbles thick, in bands of colour as a model's parts are.
    auto shell = engine::MakeBallShell(radius, radius - 1.8f, kMarbleRadius);
    std::vector<std::vector<engine::SphereInstance>> bands(kBands);
    const float top = radius * 2.0f * kMarbleRadius;
    for (auto& s : shell) {
        // Maps height from -top..top to a band. For radius 10, top is 1: y = 0 gives int(1.5) = 1,
        // while y = 1 gives 3 and needs the clamp to 2.
        const int band = std::clamp(int((s.position.y + top) / (2.0f * top) * kBands), 0, kBands - 1);
        // Adding 64 keeps the floored value from going negative for x down to -16, so the
        // remainder stays a valid look. Band 1, x = 0.3 and 5 colours give 1 + (3 + 65) % 5 = 4.
        s.material = uint16_t(1 + (band * 3 + int(std::floor(s.position.x * 4.0f + 64.0f))) % ball.colours);
        bands[size_t(band)].push_back(s);
    }
    for (int b = 0; b < kBands; ++b) {
        auto& part = world.CreateObject("Band " + std::to_string(b), &root.transform());
        auto& batch = part.AddComponent<engine::SphereBatch>();
        batch.SetInstances(std::move(bands[size_t(b)]));
        ball.bands.emplace_back(&batch);
    }
    // Sparkles are thrown in world space, so they stay off the turning ball.
    auto& fx = world.CreateObject("Sparkles", parent);
    ball.sparkles = &fx.AddComponent<engine::Particles>();
    return ball;
}

}  // namespace game
