#include "game/gameplay/reveal_turn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/physics.h"

namespace game {

namespace {

constexpr int kSphereSamples = 192;
// The target must end this far inside the view's edges (share of the half extent).
constexpr float kInsideView = 0.8f;
constexpr float kPi = 3.14159265f;

float TurnAngle(const glm::quat& q) { return 2.0f * std::acos(std::clamp(std::fabs(q.w), 0.0f, 1.0f)); }

// The smallest rotation taking unit vector `from` onto unit vector `to`.
glm::quat ShortestArc(glm::vec3 from, glm::vec3 to) {
    const float c = glm::dot(from, to);
    if (c < -0.9999f) {
        // Opposite: any axis across `from` will do; take one away from it.
        glm::vec3 axis = glm::cross(from, std::fabs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    const float s = std::sqrt((1.0f + c) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

// Directions spread evenly over the sphere, made once.
const std::array<glm::vec3, kSphereSamples>& SphereDirections() {
    static const std::array<glm::vec3, kSphereSamples> dirs = [] {
        std::array<glm::vec3, kSphereSamples> d{};
        const float golden = kPi * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < kSphereSamples; ++i) {
            const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(kSphereSamples);
            const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
            d[size_t(i)] = {std::cos(golden * float(i)) * ring, y, std::sin(golden * float(i)) * ring};
        }
        return d;
    }();
    return dirs;
}

struct Search {
    const engine::Physics& physics;
    const RevealView& view;
    glm::vec3 pivot;
    const RevealTarget& target;
    int mask;
    float rayLength;
    const RevealReach& reach;

    // The target is the first hit from the eye once the model is turned by `turn`.
    bool Reveals(const glm::quat& turn) const {
        const glm::vec3 eye = pivot + glm::conjugate(turn) * (view.eye - pivot);
        const glm::vec3 to = target.centre - eye;
        const float length = glm::length(to);
        if (!(length > 1e-6f)) return false;
        auto hit = physics.Raycast(engine::Ray{eye, to / length}, rayLength, mask);
        return hit && hit->object == target.object && hit->sphereIndex == target.sphereIndex;
    }

    glm::vec3 Turned(const glm::quat& turn) const { return pivot + turn * (target.centre - pivot); }

    // Once turned, the target lies well inside the view.
    bool InsideView(const glm::quat& turn) const {
        const glm::vec3 rel = Turned(turn) - view.eye;
        const float depth = glm::dot(rel, view.forward);
        if (depth <= 0.0f) return false;
        const glm::vec3 right = glm::normalize(glm::cross(view.forward, view.up));
        const float x = glm::dot(rel, right) / (depth * view.tanHalfFov * view.aspect);
        const float y = glm::dot(rel, view.up) / (depth * view.tanHalfFov);
        return std::fabs(x) <= kInsideView && std::fabs(y) <= kInsideView;
    }

    // Once turned, the target can be seen and a finger can reach it. The ray comes before
    // the interface's hit test, which costs more.
    bool Shows(const glm::quat& turn) const { return InsideView(turn) && Reveals(turn) && (!reach || reach(Turned(turn))); }

    // The turn that brings the target to the front of its orbit about the pivot, on the line
    // from the pivot to the eye: the marble faces the player. Every roll about that line sees
    // it from the same side, so one ray decides.
    std::optional<RevealTurn> Facing() const {
        const glm::vec3 radial = target.centre - pivot;
        const float orbit = glm::length(radial);
        const glm::vec3 toEye = view.eye - pivot;
        const float distance = glm::length(toEye);
        if (orbit < 1e-4f || !(distance > 1e-6f)) return std::nullopt;
        const glm::quat q = ShortestArc(radial / orbit, toEye / distance);
        if (!Shows(q)) return std::nullopt;
        return RevealTurn{q, TurnAngle(q), true};
    }

    std::optional<RevealTurn> Anywhere() const {
        const glm::vec3 toEye = view.eye - pivot;
        const float distance = glm::length(toEye);
        if (!(distance > 1e-6f)) return std::nullopt;
        const glm::vec3 home = toEye / distance;
        std::vector<RevealTurn> turns;
        turns.reserve(kSphereSamples);
        for (const glm::vec3& dir : SphereDirections()) {
            const glm::quat q = ShortestArc(dir, home);
            turns.push_back({q, TurnAngle(q), false});
        }
        std::sort(turns.begin(), turns.end(), [](const RevealTurn& a, const RevealTurn& b) { return a.radians < b.radians; });
        for (const RevealTurn& t : turns) {
            if (Shows(t.rotation)) return t;
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<RevealTurn> FindRevealTurn(const engine::Physics& physics, const RevealView& view, glm::vec3 pivot,
                                         const RevealTarget& target, int layerMask, float rayLength,
                                         const RevealReach& reach) {
    const Search s{physics, view, pivot, target, layerMask, rayLength, reach};
    if (auto t = s.Facing()) return t;
    return s.Anywhere();
}

int RevealTurnMaxRays() { return 1 + kSphereSamples; }

}  // namespace game
