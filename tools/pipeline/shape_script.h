#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "tools/pipeline/palette.h"

namespace pipeline {

// Authored models are short scripts of solid shapes on the marble grid (one unit = one
// marble spacing). Each line is `<op> <shape> key=value ...`; shapes combine in order.
//   add    fills the shape with its colour and the current part (later shapes win)
//   paint  recolours what is already filled (faces, stripes); the part stays
//   cut    empties the shape (windows, mouths)
// `scale k` multiplies every later size and position (details keep their proportions).
// `parts A B C` declares the bottom-up part order; `part A` selects the part that later
// shapes belong to. Keys: c= colour, at= centre, r= radius, size= full extents, h= length,
// axis=, round=, rot= degrees about x,y,z, mirror=x, ymin= / ymax= world-height clip,
// repeat=n,dx,dy,dz (n copies, each moved by the step).
enum class ShapeOp { Add, Paint, Cut };
enum class ShapeKind { Sphere, Ellipsoid, Box, Cylinder, Cone, Torus, Capsule };

struct Shape {
    ShapeOp op = ShapeOp::Add;
    ShapeKind kind = ShapeKind::Sphere;
    int colour = -1;  // palette number; unused by cut
    int part = -1;    // index into ShapeScript::parts
    glm::vec3 at{0.0f};
    glm::vec3 size{1.0f};  // ellipsoid radii, box half extents
    float radius = 1, radius2 = -1, height = 1, round = 0;
    int axis = 1;  // 0 x, 1 y, 2 z: the long axis of cylinders, cones and tori
    glm::vec3 from{0.0f}, to{0.0f};  // capsule ends
    glm::mat3 invRotation{1.0f};     // world -> shape frame, about `at`
    float yMin = -1e9f, yMax = 1e9f;  // world-height clip
    int line = 0;
};

struct ShapeScript {
    std::string model;
    std::vector<std::string> parts;  // authored order: bottom-up
    std::vector<Shape> shapes;
    float viewYaw = 35.0f;    // picture view, degrees
    float viewPitch = 20.0f;
};

// Parses a script; colours are palette names or numbers. Returns nullopt with a message
// naming the line on any error.
std::optional<ShapeScript> ParseShapeScript(std::string_view text, const Palette& palette,
                                            std::string* error);

// Signed distance (approximate away from the surface); inside when <= 0.
float ShapeDistance(const Shape& s, glm::vec3 p);
// Conservative world bounds.
void ShapeBounds(const Shape& s, glm::vec3* lo, glm::vec3* hi);

}  // namespace pipeline
