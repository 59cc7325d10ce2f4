#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "tools/pipeline/image.h"

namespace pipeline {

// Signed distance in pixels (negative inside), in image coordinates (y down).
using Sdf = std::function<float(glm::vec2)>;

Sdf Circle(glm::vec2 centre, float radius);
Sdf Ellipse(glm::vec2 centre, glm::vec2 radii, float degrees = 0);
Sdf RoundRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float degrees = 0);
Sdf Segment(glm::vec2 a, glm::vec2 b, float radius);  // a stroke with round caps
Sdf Polygon(std::vector<glm::vec2> points);           // any simple polygon
Sdf Arc(glm::vec2 centre, float radius, float thickness, float fromDeg, float toDeg);  // round caps
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);  // a without b
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);   // rounds corners outward (negative: shrink)
Sdf Outline(Sdf a, float halfWidth);
Sdf Translate(Sdf a, glm::vec2 by);

// Paints the shape over the image (source-over), edges anti-aliased from the distance.
void Fill(Image& image, const Sdf& shape, glm::vec4 rgba /* 0..1 */);
// Fills with a vertical gradient from `top` to `bottom` over the rows [y0, y1].
void FillGradient(Image& image, const Sdf& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1);

}  // namespace pipeline
