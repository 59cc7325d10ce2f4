/*
 * Tests flat colliders against a point or against each other, working only from the four corners
 * that WorldCorners gives in world x/y. The lifecycle hooks tie a collider to Physics2D: Awake
 * registers it, OnDisable ends its current pairs but leaves it registered, and OnDestroy takes it
 * out.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Separating-axis test for two convex quads (touching counts as overlapping).
bool Separated(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    for (const auto* poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            // For convex shapes a gap, if there is one, shows along the normal of some edge of
            // either quad. The normal needs no unit length, since both projections stretch alike.
            glm::vec2 e = (*poly)[size_t((i + 1) % 4)] - (*poly)[size_t(i)];
            glm::vec2 n(-e.y, e.x);
            if (n == glm::vec2(0.0f)) continue;
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (const glm::vec2& p : a) {
                float d = glm::dot(p, n);
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const glm::vec2& p : b) {
                float d = glm::dot(p, n);
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            if (amax < bmin || bmax < amin) return true;
        }
    }
    return false;
}
}  // namespace

void Collider2D::Awake() { world().Get<Physics2D>().Register(*this); }
void Collider2D::OnDisable() { world().Get<Physics2D>().Drop(*this); }
void Collider2D::OnDestroy() { world().Get<Physics2D>().Unregister(*this); }

bool Collider2D::OverlapPoint(glm::vec2 p) const {
    auto q = WorldCorners();
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = q[size_t(i)], b = q[size_t((i + 1) % 4)];
        // Positive when p lies left of the edge: from (0,0) to (2,0), p = (1,1) gives 2*1 - 0*1 =
        // 2. Only a change of sign rejects, so a mirrored transform that reverses the winding
        // still works.
        float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (c == 0) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return sign != 0;
}

bool Collider2D::Overlaps(const Collider2D& other) const { return !Separated(WorldCorners(), other.WorldCorners()); }

std::array<glm::vec2, 4> BoxCollider2D::WorldCorners() const {
    glm::vec2 lo, hi;
    const RectTransform* rt = size == glm::vec2(0.0f) ? gameObject().GetComponent<RectTransform>() : nullptr;
    if (rt) {
        lo = rt->rect().min + offset;
        hi = rt->rect().max() + offset;
    } else {
        // A negative size must not swap the corners: (-4, 2) with no offset gives lo (-2,-1) and
        // hi (2,1).
        glm::vec2 s = glm::abs(size);
        lo = offset - s * 0.5f;
        hi = offset + s * 0.5f;
    }
    const glm::mat4& m = transform().localToWorldMatrix();
    auto map = [&](glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); };
    return {map(lo), map({hi.x, lo.y}), map(hi), map({lo.x, hi.y})};
}

}  // namespace engine
