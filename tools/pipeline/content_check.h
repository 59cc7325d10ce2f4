#pragma once
#include <string>
#include <vector>

#include "tools/pipeline/template_check.h"

namespace pipeline {

struct ContentReport {
    std::vector<std::string> faults;  // "path: what is wrong"
    struct Model {
        std::string category, model;
        int parts = 0, colours = 0, marbles = 0;
    };
    std::vector<Model> models;
};

// Checks a content folder as the game will read it: the palette (material names carry
// their colour numbers), the category list and each category's models in order, every
// model's template (CheckTemplate with the shipped limits) and pictures, and the icons.
ContentReport CheckContent(const std::string& contentDir, const ContentLimits& limits);

}  // namespace pipeline
