#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace game {

struct ModelSpheres;

// A model as authored, before preparation: parts in authoring order, each marble with the
// name of the material it was authored with (its colour number is written in that name).
struct RawMarble {
    glm::vec3 localPosition{0.0f};  // relative to its part
    std::string materialName;
};
struct RawPart {
    std::string name;
    glm::vec3 localPosition{0.0f};  // relative to the model root; rest heights stay below 0.5
    std::vector<RawMarble> marbles;
};
struct RawModel {
    std::string type;  // TypeModel value name
    glm::vec3 vecScale{1.0f};
    float marbleRadius = 0.05f;
    float parentYawDegrees = 0;  // rotation of the parts' parent about the vertical axis
    std::vector<glm::vec3> positionMarkers;  // where falling marbles are thrown from, model space
    std::vector<RawPart> parts;
};

// A prepared model template, as shipped: parts ordered lowest first, marbles in their
// prepared order (a marble's Id is its position), colour numbers already parsed.
struct TemplateMarble {
    glm::vec3 localPosition{0.0f};
    int Number = -1;
};
struct TemplatePart {
    std::string name;
    int typePart = 0;  // TypePart value: the part's key in the saved record
    glm::vec3 resetVector3{0.0f};  // rest local position
    std::vector<TemplateMarble> marbles;
};
struct ModelTemplate {
    std::string type;
    glm::vec3 vecScale{1.0f};
    float marbleRadius = 0.05f;
    std::vector<glm::vec3> positionMarkers;
    std::vector<TemplatePart> parts;
    // The parts' spheres and ray-cast trees when they were made ahead (PrepareModelSpheres);
    // null: each instance makes its own. Not part of the file.
    std::shared_ptr<const ModelSpheres> spheres;

    int MarbleCount() const;
    // The parts' record keys in part order.
    std::vector<int> PartTypes() const;
    // Distinct colour numbers over all parts, ascending.
    std::vector<int> ColourNumbers() const;
};

// An authored hierarchy, for models whose parts sit in groups: the root's children are parts
// (their children are marbles) or groups whose children are parts. Rotations are about the
// vertical axis only.
struct RawNode {
    std::string name;
    glm::vec3 localPosition{0.0f};
    float yawDegrees = 0;
    std::string materialName;  // marbles only
    std::vector<RawNode> children;
};
struct RawHierarchy {
    std::string type;
    glm::vec3 vecScale{1.0f};
    float marbleRadius = 0.05f;
    std::vector<glm::vec3> positionMarkers;
    RawNode root;
};
// The hierarchy of a flat model: the root (turned by parentYawDegrees) holds the parts.
RawHierarchy ToHierarchy(const RawModel& raw);

// Runs the game's preparation of a template (marble colour numbers from material names,
// marble ordering, part ordering and numbering) on an authored model.
// Returns nullopt with a message in `error` when a material name cannot be parsed.
std::optional<ModelTemplate> PrepareTemplate(const RawModel& raw, std::string* error = nullptr);
// The same on a hierarchy: parts are found as the preparation finds them in a scene (a child
// of the root with children is a part when its first child has none, otherwise its children
// with children are parts), numbered in that order, then sorted by height, lowest first.
// Part positions come out relative to the model root, nested groups folded in.
std::optional<ModelTemplate> PrepareTemplate(const RawHierarchy& raw, std::string* error = nullptr);

// The shipped file format ("format": 1). Marbles are a flat array x,y,z,Number per marble.
nlohmann::ordered_json TemplateToJson(const ModelTemplate& t);
// Checks every shape, count and number (finite, in range); never throws.
std::optional<ModelTemplate> TemplateFromText(std::string_view text, std::string* error = nullptr);

}  // namespace game
