#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/model/model_template.h"

namespace pipeline {

// What shipped models must stay within (the catalogue's spread of sizes).
struct ContentLimits {
    int minParts = 3, maxParts = 30;
    int minColours = 4, maxColours = 24;
    int minMarbles = 600, maxMarbles = 12000;
};

// Model-space centres of every marble (rest position plus local position), part by part.
std::vector<glm::vec3> TemplateCentres(const game::ModelTemplate& t);

// Everything wrong with a prepared template, one readable line per fault; empty when sound.
// Checks part order and ids, rest heights, colour numbers (within the palette, never the
// uncoloured 0), overlapping marbles, and that every marble can be seen from outside.
// `limits` may be null for templates that are not shipped content (fixtures).
std::vector<std::string> CheckTemplate(const game::ModelTemplate& t, int paletteSize,
                                       const ContentLimits* limits);

}  // namespace pipeline
