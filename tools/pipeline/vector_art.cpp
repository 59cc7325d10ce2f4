/*
 * Draws antialiased shapes from functions that give a point's signed distance to an edge, negative
 * inside, in pixels with y down. Builders return closures that copy their arguments, and the
 * combining functions wrap such closures, so a shape can outlive the call that made it. Fill and
 * FillGradient evaluate the finished shape at the pixel centres and pass the coverage to Blend, so
 * later fills lie over earlier ones.
 */
#include "tools/pipeline/vector_art.h"

#include <algorithm>
#include <cmath>

namespace pipeline {
namespace {

// Ellipse and RoundRect apply this to the sample point, not the shape, so a positive angle turns
// the shape clockwise on the picture: at 90 degrees the point (0, 1) below the centre becomes (1,
// 0).
glm::vec2 Rotate(glm::vec2 p, float degrees) {
    float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

void Blend(uint8_t* px, glm::vec4 c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float da = px[3] / 255.0f;
    // Colour is stored without alpha multiplied in, so the mix is divided by this new alpha: 0.5
    // over 0.5 gives 0.75. The early return at zero keeps that division valid.
    float oa = a + da * (1 - a);
    for (int k = 0; k < 3; ++k) {
        float dst = px[k] / 255.0f;
        float v = (c[k] * a + dst * da * (1 - a)) / oa;
        px[k] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    px[3] = uint8_t(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
}

}  // namespace

Sdf Circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

Sdf Ellipse(glm::vec2 c, glm::vec2 r, float degrees) {
    return [=](glm::vec2 p) {
        glm::vec2 q = Rotate(p - c, degrees);
        // Scaled-circle approximation, exact enough for icon edges.
        float k = glm::length(q / r);
        return (k - 1.0f) * std::min(r.x, r.y);
    };
}

Sdf RoundRect(glm::vec2 c, glm::vec2 h, float r, float degrees) {
    return [=](glm::vec2 p) {
        glm::vec2 q = glm::abs(Rotate(p - c, degrees)) - (h - glm::vec2(r));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float r) {
    return [=](glm::vec2 p) {
        glm::vec2 ab = b - a;
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - r;
    };
}

Sdf Polygon(std::vector<glm::vec2> v) {
    return [v](glm::vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            glm::vec2 e = v[j] - v[i], w = p - v[i];
            glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Half-open in y, so a vertex where the outline passes through a row counts once; each
            // crossing flips the sign, leaving it negative inside.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Arc(glm::vec2 c, float radius, float thickness, float fromDeg, float toDeg) {
    float a0 = glm::radians(fromDeg), a1 = glm::radians(toDeg);
    glm::vec2 e0 = c + radius * glm::vec2(std::cos(a0), -std::sin(a0));
    glm::vec2 e1 = c + radius * glm::vec2(std::cos(a1), -std::sin(a1));
    return [=](glm::vec2 p) {
        glm::vec2 q = p - c;
        float a = std::atan2(-q.y, q.x);  // y up for angles
        float span = a1 - a0;
        // fmod keeps the sign, so four turns are added first. An arc from 270 to 405 degrees holds
        // the point at 0: 1170 mod 360 = 90, within the span of 135.
        float rel = std::fmod(a - a0 + 8 * 3.14159265f, 2 * 3.14159265f);
        if (rel <= span) return std::abs(glm::length(q) - radius) - thickness * 0.5f;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
    return [=](glm::vec2 p) { return a(p) - by; };
}
// The band reaches w to both sides of the edge, so the line is 2w wide.
Sdf Outline(Sdf a, float w) {
    return [=](glm::vec2 p) { return std::abs(a(p)) - w; };
}
Sdf Translate(Sdf a, glm::vec2 by) {
    return [=](glm::vec2 p) { return a(p - by); };
}

void Fill(Image& img, const Sdf& shape, glm::vec4 c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            // The edge ramp is one pixel wide: a centre on the edge gets 0.5 and one 0.25 outside
            // gets 0.25.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(img.At(x, y), c, coverage);
        }
}

void FillGradient(Image& img, const Sdf& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    for (int y = 0; y < img.height; ++y) {
        // The floor of 1 avoids dividing by zero when y0 equals y1.
        float t = std::clamp((y + 0.5f - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        glm::vec4 c = top + (bottom - top) * t;
        for (int x = 0; x < img.width; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(img.At(x, y), c, coverage);
        }
    }
}

}  // namespace pipeline
