#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "tools/pipeline/image.h"

namespace pipeline {

struct Splat {
    glm::vec3 centre{0.0f};
    float radius = 0.05f;
    glm::vec3 rgb{0.8f};  // 0..1
    float gloss = 0.8f;
};

struct SplatView {
    float yawDegrees = 35.0f;    // turns the model about its vertical axis
    float pitchDegrees = 20.0f;  // looks down on it
    int size = 512;              // square picture
    float margin = 0.05f;        // share of the side left empty around the model
    int supersample = 3;         // per axis, for smooth edges
    // A turning model keeps one framing: `extent` units across, centred on `pivot` (model
    // space). Zero frames each picture to the model's own bounds in that view.
    float extent = 0.0f;
    glm::vec3 pivot{0.0f};
};

// Draws glossy spheres (diffuse, highlight, rim, soft contact shadow) seen from the front
// (-z) under an orthographic view, the model framed to fill the square, background clear.
Image RenderSplats(const std::vector<Splat>& splats, const SplatView& view);

}  // namespace pipeline
