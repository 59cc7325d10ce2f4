/*
 * Measures how well palette colours can be told apart under each simulated deficiency. EachPair
 * walks every pair of distinct colour numbers, simulates both colours and hands their Lab distance
 * to a visitor; ClosePairs collects the results under a limit and NearestPair keeps the smallest.
 * Colours enter as sRGB in 0..1, become linear for the simulation and return to sRGB before the
 * distance is taken.
 */
#include "tools/pipeline/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/my_models/colour_match.h"

namespace pipeline {

namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

// Linear-RGB simulation matrices at full severity (Machado, Oliveira and Fernandes, 2009),
// rows as written there; glm takes columns, hence the transpose at use.
glm::mat3 Matrix(Deficiency d) {
    switch (d) {
        case Deficiency::Protan:
            return glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f,
                                            -0.003882f, -0.048116f, 1.051998f));
        case Deficiency::Deutan:
            return glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f,
                                            -0.011820f, 0.042940f, 0.968881f));
        case Deficiency::Tritan:
            break;
    }
    return glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f,
                                    0.004733f, 0.691367f, 0.303900f));
}

// LabOf is given channels scaled to 0..255, while this code works in 0..1.
glm::vec3 Lab(glm::vec3 srgb) { return game::LabOf(srgb * 255.0f); }

constexpr Deficiency kAll[] = {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan};

// Calls visit three times for each pair, once per deficiency. For colours {5, 2, 5} the list
// becomes {2, 5}, giving the single pair (2, 5).
template <typename Visit>
void EachPair(const std::vector<glm::vec3>& palette, const std::vector<int>& colours, Visit visit) {
    std::vector<int> c;
    for (int n : colours)
        if (n >= 0 && size_t(n) < palette.size()) c.push_back(n);
    // Sorting puts equal numbers side by side for unique and also guarantees a < b in each
    // ColourPair. Without it a repeated number would pair with itself at distance 0.
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = i + 1; j < c.size(); ++j)
            for (Deficiency d : kAll) {
                float distance = LabDistance(SimulateDeficiency(palette[size_t(c[i])], d),
                                             SimulateDeficiency(palette[size_t(c[j])], d));
                visit(ColourPair{c[i], c[j], d, distance});
            }
}

}  // namespace

const char* ToString(Deficiency d) {
    switch (d) {
        case Deficiency::Protan: return "protan";
        case Deficiency::Deutan: return "deutan";
        case Deficiency::Tritan: break;
    }
    return "tritan";
}

glm::vec3 SimulateDeficiency(glm::vec3 srgb, Deficiency d) {
    glm::vec3 l(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
    // The matrices can leave the 0..1 range: for Protan, pure green gives a red of about 1.05 and
    // pure blue one of about -0.20. Clamping brings both back before encoding.
    glm::vec3 s = glm::clamp(Matrix(d) * l, glm::vec3(0.0f), glm::vec3(1.0f));
    return {ToSrgb(s.r), ToSrgb(s.g), ToSrgb(s.b)};
}

float LabDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(Lab(a), Lab(b)); }

std::vector<ColourPair> ClosePairs(const std::vector<glm::vec3>& palette, const std::vector<int>& colours,
                                   float below) {
    std::vector<ColourPair> out;
    EachPair(palette, colours, [&](const ColourPair& p) {
        if (p.distance < below) out.push_back(p);
    });
    // One pair can appear up to three times, once for each deficiency that brings it under the
    // limit.
    std::sort(out.begin(), out.end(), [](const ColourPair& x, const ColourPair& y) { return x.distance < y.distance; });
    return out;
}

ColourPair NearestPair(const std::vector<glm::vec3>& palette, const std::vector<int>& colours) {
    ColourPair best;
    // Starting at infinity lets the first visited pair win; with no pair to visit, it stays and a
    // and b keep their default 0.
    best.distance = std::numeric_limits<float>::infinity();
    EachPair(palette, colours, [&](const ColourPair& p) {
        if (p.distance < best.distance) best = p;
    });
    return best;
}

}  // namespace pipeline
