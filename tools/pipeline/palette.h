#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace pipeline {

struct PaletteColour {
    std::string name;        // short name, e.g. "Red"
    glm::vec3 rgb{200.0f};   // 0..255 as authored; the game's asset stores 0..1
    float gloss = 0.8f;
};

// The game's one palette: entry 0 is the uncoloured base look, never a target colour.
struct Palette {
    std::vector<PaletteColour> colours;
    PaletteColour highlight;  // unpainted marble of the selected colour
    PaletteColour dimmed;     // any other unpainted marble
    float marbleRadius = 0.05f;

    int size() const { return int(colours.size()); }
    // Colour number by name (case-insensitive) or by decimal number; -1 when unknown.
    int Find(std::string_view nameOrNumber) const;
    // The material name the marble preparation parses: digits at positions 1 and 2.
    std::string MaterialName(int number) const;
};

// Reads the authored palette {"base":{..},"colours":[..],"highlight":{..},"dimmed":{..}}.
std::optional<Palette> PaletteFromJson(const nlohmann::json& j, std::string* error);
// The catalogue's DataAsset document the game loads.
nlohmann::ordered_json PaletteToDataAsset(const Palette& p);

}  // namespace pipeline
