/*
 * Reads the authored palette and writes it as the material asset the game loads. A colour's index
 * in Palette::colours is its number everywhere: PaletteFromJson puts the base look at 0 and the
 * authored colours after it, and PaletteToDataAsset repeats the index in each material name. The
 * highlight and dimmed looks are kept outside that numbering.
 */
#include "tools/pipeline/palette.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace pipeline {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths are required first, which also keeps b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

std::optional<PaletteColour> ColourFromJson(const nlohmann::json& j, std::string* error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("color") ||
        !j["color"].is_array() || j["color"].size() != 3) {
        if (error) *error = "palette entry needs \"name\" and a three-number \"color\"";
        return std::nullopt;
    }
    PaletteColour c;
    c.name = j["name"].get<std::string>();
    for (int i = 0; i < 3; ++i) {
        if (!j["color"][i].is_number()) {
            if (error) *error = "palette entry " + c.name + ": colour is not numeric";
            return std::nullopt;
        }
        c.rgb[i] = j["color"][i].get<float>();
        if (c.rgb[i] < 0 || c.rgb[i] > 255) {
            if (error) *error = "palette entry " + c.name + ": colour outside 0..255";
            return std::nullopt;
        }
    }
    c.gloss = j.value("gloss", 0.8f);
    return c;
}

nlohmann::ordered_json MaterialJson(const std::string& name, const PaletteColour& c) {
    nlohmann::ordered_json m;
    m["name"] = name;
    // The game reads colours as 0..1; four decimals keep every 8-bit step.
    auto unit = [](float v) { return std::round(double(v) / 255.0 * 10000.0) / 10000.0; };
    m["color"] = {unit(c.rgb.r), unit(c.rgb.g), unit(c.rgb.b)};
    m["gloss"] = std::round(double(c.gloss) * 100.0) / 100.0;
    return m;
}

}  // namespace

// Accepts a colour number or a name in any letter case, and returns -1 when nothing matches. A key
// made only of digits is taken as a number, so "07" gives 7 if the palette is that large and is
// not tried as a name.
int Palette::Find(std::string_view key) const {
    if (key.empty()) return -1;
    bool digits = true;
    for (char ch : key) digits = digits && std::isdigit((unsigned char)ch);
    if (digits) {
        int n = std::stoi(std::string(key));
        return n < size() ? n : -1;
    }
    for (int i = 0; i < size(); ++i)
        if (SameName(colours[size_t(i)].name, key)) return i;
    return -1;
}

std::string Palette::MaterialName(int number) const {
    char buf[8];
    // Pads to two digits, so number 7 gives "M07_" followed by the colour's name; a number outside
    // the palette gives the prefix alone.
    std::snprintf(buf, sizeof buf, "M%02d_", number);
    std::string name = buf;
    if (number >= 0 && number < size()) name += colours[size_t(number)].name;
    return name;
}

std::optional<Palette> PaletteFromJson(const nlohmann::json& j, std::string* error) {
    Palette p;
    if (!j.is_object() || !j.contains("base") || !j.contains("colours") ||
        !j["colours"].is_array() || !j.contains("highlight") || !j.contains("dimmed")) {
        if (error) *error = "palette needs \"base\", \"colours\", \"highlight\" and \"dimmed\"";
        return std::nullopt;
    }
    auto base = ColourFromJson(j["base"], error);
    if (!base) return std::nullopt;
    p.colours.push_back(*base);
    for (const auto& e : j["colours"]) {
        auto c = ColourFromJson(e, error);
        if (!c) return std::nullopt;
        // Checked before the push, so a colour is not compared with itself. The base look is
        // already in the list, so its name cannot be reused either, even in another letter case.
        if (p.Find(c->name) >= 0) {
            if (error) *error = "palette colour named twice: " + c->name;
            return std::nullopt;
        }
        p.colours.push_back(*c);
    }
    // Colour numbers are two digits in the material names.
    if (p.size() > 100) {
        if (error) *error = "palette has more than 100 entries";
        return std::nullopt;
    }
    // Neither of these goes through Find, so they may share a name with a numbered colour.
    auto hi = ColourFromJson(j["highlight"], error);
    auto dim = ColourFromJson(j["dimmed"], error);
    if (!hi || !dim) return std::nullopt;
    p.highlight = *hi;
    p.dimmed = *dim;
    p.marbleRadius = j.value("marbleRadius", 0.05f);
    return p;
}

nlohmann::ordered_json PaletteToDataAsset(const Palette& p) {
    nlohmann::ordered_json d;
    d["listMaterials"] = nlohmann::ordered_json::array();
    // The index serves as both list position and number in the name, the match CheckContent tests
    // for.
    for (int i = 0; i < p.size(); ++i)
        d["listMaterials"].push_back(MaterialJson(p.MaterialName(i), p.colours[size_t(i)]));
    d["MaterialWhiteDefault"] = MaterialJson("Highlight_" + p.highlight.name, p.highlight);
    d["MaterialBlackDefault"] = MaterialJson("Dimmed_" + p.dimmed.name, p.dimmed);
    d["MeshDefault"] = {{"radius", std::round(double(p.marbleRadius) * 10000.0) / 10000.0}};
    return d;
}

}  // namespace pipeline
