#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pipeline {

// The common colour-vision deficiencies, simulated at full strength.
enum class Deficiency { Protan, Deutan, Tritan };
const char* ToString(Deficiency d);

// An sRGB colour (0..1) as a person with `d` sees it, in sRGB (0..1).
glm::vec3 SimulateDeficiency(glm::vec3 srgb, Deficiency d);
// CIE L*a*b* distance (1976) of two sRGB colours (0..1).
float LabDistance(glm::vec3 a, glm::vec3 b);

// Two colours of one model, as told apart under one deficiency.
struct ColourPair {
    int a = 0, b = 0;  // colour numbers, a < b
    Deficiency deficiency = Deficiency::Protan;
    float distance = 0;
};

// Below this distance two colours of one model are confused; below kCloseDistance they are
// close enough to be listed for review (colour numbers and shapes carry the difference).
inline constexpr float kConfusedDistance = 6.0f;
inline constexpr float kCloseDistance = 10.0f;

// The pairs of `colours` (colour numbers into `palette`, 0..1 sRGB) nearer than `below`
// under any deficiency, nearest first. Numbers outside the palette are ignored.
std::vector<ColourPair> ClosePairs(const std::vector<glm::vec3>& palette, const std::vector<int>& colours,
                                   float below);
// The nearest pair under any deficiency (distance infinite when fewer than two colours).
ColourPair NearestPair(const std::vector<glm::vec3>& palette, const std::vector<int>& colours);

}  // namespace pipeline
