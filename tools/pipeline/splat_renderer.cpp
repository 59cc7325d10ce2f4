/*
 * Rasterises spheres in software through buffers with one entry per sample, `supersample` squared
 * samples to a pixel. The rotated centres and their bounds fix the scale, then the spheres compete
 * for samples by depth, where smaller z is nearer. Shading waits until every sphere is in, because
 * it reads the depths of neighbouring samples. A last pass averages the samples of each pixel into
 * colour and alpha.
 */
#include "tools/pipeline/splat_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace pipeline {

Image RenderSplats(const std::vector<Splat>& splats, const SplatView& view) {
    const int ss = std::max(1, view.supersample);
    const int W = view.size * ss;
    Image out(view.size, view.size);
    if (splats.empty()) return out;

    // Model to view: turn about y, then tip the top toward the viewer.
    glm::mat4 rot(1.0f);
    rot = glm::rotate(rot, glm::radians(-view.pitchDegrees), {1, 0, 0});
    // glm::rotate multiplies on the right, so this yaw acts on the points first and the pitch
    // second; swapped, the model would no longer turn about its own vertical axis.
    rot = glm::rotate(rot, glm::radians(view.yawDegrees), {0, 1, 0});
    const glm::mat3 R(rot);

    glm::vec3 mid(0.0f);
    for (const auto& s : splats) mid += s.centre;
    mid /= float(splats.size());
    if (view.extent > 0) mid = view.pivot;
    std::vector<glm::vec3> v(splats.size());
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < splats.size(); ++i) {
        v[i] = R * (splats[i].centre - mid);
        lo = glm::min(lo, glm::vec2(v[i]) - glm::vec2(splats[i].radius));
        hi = glm::max(hi, glm::vec2(v[i]) + glm::vec2(splats[i].radius));
    }
    const float extent = view.extent > 0 ? view.extent : std::max(hi.x - lo.x, hi.y - lo.y);
    const float scale = float(W) * (1.0f - 2.0f * view.margin) / extent;  // pixels per unit
    // A fixed extent has already put the pivot at the origin, so the bounds must not shift the
    // picture or a turning model would wobble.
    const glm::vec2 centre = view.extent > 0 ? glm::vec2(0.0f) : (lo + hi) * 0.5f;
    auto toPixel = [&](glm::vec2 p) {
        return glm::vec2(W * 0.5f + (p.x - centre.x) * scale, W * 0.5f - (p.y - centre.y) * scale);
    };

    // Nearest sphere surface per sample: depth, sphere, normal.
    const size_t n = size_t(W) * size_t(W);
    std::vector<float> depth(n, std::numeric_limits<float>::infinity());
    std::vector<int> owner(n, -1);
    std::vector<glm::vec3> normal(n);
    for (size_t i = 0; i < splats.size(); ++i) {
        const float r = splats[i].radius;
        glm::vec2 c = toPixel(glm::vec2(v[i]));
        float pr = r * scale;
        // Clamping keeps the box on the picture; a sphere well outside gets a start past its end
        // and the loops do not run.
        int x0 = std::max(0, int(std::floor(c.x - pr))), x1 = std::min(W - 1, int(std::ceil(c.x + pr)));
        int y0 = std::max(0, int(std::floor(c.y - pr))), y1 = std::min(W - 1, int(std::ceil(c.y + pr)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float dx = (x + 0.5f - c.x) / scale, dy = (c.y - (y + 0.5f)) / scale;
                float d2 = dx * dx + dy * dy;
                if (d2 >= r * r) continue;
                float dz = std::sqrt(r * r - d2);
                float z = v[i].z - dz;
                size_t k = size_t(y) * size_t(W) + size_t(x);
                // Infinity marks an empty sample, so the first sphere to reach it wins; on equal
                // depth the earlier splat stays.
                if (z < depth[k]) {
                    depth[k] = z;
                    owner[k] = int(i);
                    normal[k] = glm::vec3(dx, dy, -dz) / r;
                }
            }
    }

    // Contact darkening: how much nearer geometry crowds a sample, looked up on a ring of
    // about one marble around it (cheap screen-space occlusion).
    const float ringPx = std::max(2.0f, splats[0].radius * 1.6f * scale);
    const int ringN = 12;
    std::vector<glm::ivec2> ring;
    for (int k = 0; k < ringN; ++k) {
        float a = 6.2831853f * float(k) / ringN;
        ring.push_back(glm::ivec2(std::lround(std::cos(a) * ringPx), std::lround(std::sin(a) * ringPx)));
    }
    const float occlusionRange = splats[0].radius * 4.0f;

    const glm::vec3 L = glm::normalize(glm::vec3(-0.45f, 0.7f, -0.55f));
    const glm::vec3 V(0.0f, 0.0f, -1.0f);
    const glm::vec3 H = glm::normalize(L + V);
    std::vector<glm::vec3> shaded(n);
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x) {
            size_t k = size_t(y) * size_t(W) + size_t(x);
            int i = owner[k];
            if (i < 0) continue;
            const Splat& s = splats[size_t(i)];
            glm::vec3 nn = normal[k];
            float occ = 0;
            for (const auto& o : ring) {
                int sx = x + o.x, sy = y + o.y;
                if (sx < 0 || sy < 0 || sx >= W || sy >= W) continue;
                float d = depth[size_t(sy) * size_t(W) + size_t(sx)];
                float closer = depth[k] - d;  // positive: the neighbour sits in front
                // Empty neighbours hold infinite depth, so `closer` is negative and they add
                // nothing. With a range of 0.2, a neighbour 0.05 in front adds 0.75, while one
                // more than 0.2 in front adds nothing, so a far foreground part casts no halo.
                if (closer > 0 && closer < occlusionRange)
                    occ += 1.0f - closer / occlusionRange;
            }
            occ = std::min(1.0f, occ / (ringN * 0.5f));
            float ndl = glm::dot(nn, L);
            // Light wraps past the edge of the lit side: a surface at right angles to it still
            // gets 0.35 / 1.35, about 0.26.
            float diffuse = std::max(0.0f, (ndl + 0.35f) / 1.35f);
            float sky = 0.5f + 0.5f * nn.y;
            float ambient = 0.34f + 0.16f * sky;
            float light = (ambient + 0.62f * diffuse) * (1.0f - 0.35f * occ);
            float specular = std::pow(std::max(0.0f, glm::dot(nn, H)), 18.0f + 70.0f * s.gloss) *
                         (0.15f + 0.55f * s.gloss) * (1.0f - 0.6f * occ);
            float rim = std::pow(1.0f - std::max(0.0f, -nn.z), 3.0f) * 0.16f * (1.0f - occ);
            glm::vec3 c = s.rgb * light + glm::vec3(specular) + glm::vec3(rim) * (0.5f + 0.5f * s.rgb);
            shaded[k] = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f));
        }

    for (int y = 0; y < view.size; ++y)
        for (int x = 0; x < view.size; ++x) {
            glm::vec3 sum(0.0f);
            int covered = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    size_t k = size_t(y * ss + sy) * size_t(W) + size_t(x * ss + sx);
                    if (owner[k] < 0) continue;
                    sum += shaded[k];
                    ++covered;
                }
            uint8_t* px = out.At(x, y);
            if (!covered) continue;
            // Dividing by the covered samples, not all of them, keeps the background out of the
            // colour; alpha alone carries the coverage, so 3 of 9 samples give 85.
            glm::vec3 c = sum / float(covered);
            px[0] = uint8_t(std::lround(c.r * 255));
            px[1] = uint8_t(std::lround(c.g * 255));
            px[2] = uint8_t(std::lround(c.b * 255));
            px[3] = uint8_t(std::lround(255.0f * float(covered) / float(ss * ss)));
        }
    return out;
}

}  // namespace pipeline
