#pragma once
#include <string>
#include <vector>

#include "tools/pipeline/image.h"

namespace game::testing {

struct DecodedGif {
    int width = 0, height = 0;
    std::vector<pipeline::Image> frames;  // each as shown: drawn over the frames before it
    std::vector<int> delays;              // centiseconds
    bool loops = false;
};

// Decodes with giflib and composites the frames (disposal "leave in place", transparency).
// Empty frames on failure.
DecodedGif DecodeGif(const std::string& path);

}  // namespace game::testing
