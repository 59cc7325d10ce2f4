#pragma once
#include <string>
#include <vector>

#include "tools/pipeline/colour_vision.h"
#include "tools/pipeline/template_check.h"

namespace pipeline {

struct ContentReport {
    std::vector<std::string> faults;  // "path: what is wrong"
    struct Model {
        std::string category, model;
        int parts = 0, colours = 0, marbles = 0;
        std::vector<int> colourNumbers;
        ColourPair nearest;  // the two colours told apart worst under a colour-vision deficiency
    };
    std::vector<Model> models;
    std::vector<std::string> paletteNames;  // by colour number
};

// Checks a content folder as the game will read it: the palette (material names carry
// their colour numbers), the category list and each category's models in order, every
// model's template (CheckTemplate with the shipped limits) and pictures, and the icons; and
// that no two colours of one model are confused under a common colour-vision deficiency.
ContentReport CheckContent(const std::string& contentDir, const ContentLimits& limits);

}  // namespace pipeline
