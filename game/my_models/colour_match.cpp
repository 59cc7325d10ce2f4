/*
 * Converts the game's materials into the pipeline's palette and picks palette numbers for a
 * foreign model's colours. A colour's number is its position in the palette, so the order of the
 * materials must be kept. MatchColours compares colours in Lab space: it first gives each source
 * colour its nearest number, then merges numbers until the limit is met.
 */
#include "game/my_models/colour_match.h"

#include <cmath>
#include <limits>
#include <set>

#include "game/data/resource_json_reader.h"

namespace game {

pipeline::Palette PipelinePalette(const DataAssetContent& asset) {
    pipeline::Palette p;
    auto convert = [](const NamedMaterial& m) {
        pipeline::PaletteColour c;
        // "M07_Sky" is named "Sky"; other names are kept whole.
        const size_t cut = m.name.find('_');
        // Only the first underscore cuts: "M07_Sky_Blue" becomes "Sky_Blue".
        c.name = cut == std::string::npos ? m.name : m.name.substr(cut + 1);
        c.rgb = glm::vec3(m.material.color) * 255.0f;
        c.gloss = m.material.gloss;
        return c;
    };
    for (const auto& m : asset.listMaterials) p.colours.push_back(convert(m));
    p.highlight = convert(asset.MaterialWhiteDefault);
    p.dimmed = convert(asset.MaterialBlackDefault);
    p.marbleRadius = asset.meshRadius;
    return p;
}

std::optional<pipeline::Palette> LoadPipelinePalette(const engine::ResourceStore& resources) {
    auto asset = LoadDataAssetContent(resources);
    if (!asset) return std::nullopt;
    return PipelinePalette(*asset);
}

// Undoes the sRGB curve, goes to XYZ relative to white, then to Lab. White (255,255,255) gives
// ratios of about 1 and so L near 100 with a and b near 0; black gives f = 16/116 on each axis and
// so L = 0.
glm::vec3 LabOf(glm::vec3 rgb255) {
    auto linear = [](float c) {
        c /= 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const glm::vec3 l(linear(rgb255.r), linear(rgb255.g), linear(rgb255.b));
    // D65 white.
    glm::vec3 xyz(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b,
                  0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                  0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b);
    xyz /= glm::vec3(0.95047f, 1.0f, 1.08883f);
    // Close to black the cube root becomes too steep, so a straight line takes over below
    // 0.008856, where the two nearly meet.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const glm::vec3 F(f(xyz.x), f(xyz.y), f(xyz.z));
    return {116.0f * F.y - 16.0f, 500.0f * (F.x - F.y), 200.0f * (F.y - F.z)};
}

std::map<int, int> MatchColours(const std::map<int, glm::vec3>& sourceRgb,
                                const std::map<int, int>& uses, const pipeline::Palette& palette,
                                int maxColours) {
    std::vector<glm::vec3> lab(size_t(palette.size()));
    for (int n = 0; n < palette.size(); ++n) lab[size_t(n)] = LabOf(palette.colours[size_t(n)].rgb);
    // Numbers are tried in ascending order and only a strictly smaller distance wins, so a tie
    // goes to the lowest number. An empty set gives -1.
    auto nearest = [&](glm::vec3 target, const std::set<int>& among) {
        int best = -1;
        float bestD = std::numeric_limits<float>::infinity();
        for (int n : among) {
            float d = glm::distance(target, lab[size_t(n)]);
            if (d < bestD) bestD = d, best = n;
        }
        return best;
    };
    std::set<int> all;
    for (int n = 1; n < palette.size(); ++n) all.insert(n);  // 0 is the uncoloured look
    std::map<int, int> out;
    // A palette with nothing beyond colour 0 has no number to offer, so no key is mapped.
    if (all.empty()) return out;
    std::map<int, int> numberUses;
    for (const auto& [key, rgb] : sourceRgb) {
        out[key] = nearest(LabOf(rgb), all);
        auto u = uses.find(key);
        // A colour without an entry in `uses` adds 0, yet its number still counts towards the
        // limit.
        numberUses[out[key]] += u == uses.end() ? 0 : u->second;
    }
    // At least one number is kept even when maxColours is 0 or negative; otherwise `left` could be
    // empty and the fold would have no target.
    while (int(numberUses.size()) > std::max(1, maxColours)) {
        auto least = numberUses.begin();
        for (auto it = numberUses.begin(); it != numberUses.end(); ++it)
            if (it->second < least->second) least = it;
        // Copied out first, because erasing makes the iterator unusable.
        const int gone = least->first;
        const int uses = least->second;
        numberUses.erase(least);
        std::set<int> left;
        for (const auto& [n, count] : numberUses) left.insert(n);
        const int into = nearest(lab[size_t(gone)], left);
        // The target inherits the uses, which affects later rounds. With uses 3:10, 5:2, 8:40 and
        // a limit of 2, number 5 goes; if 3 is the nearer colour it then stands at 12, and the
        // keys that pointed to 5 now point to 3.
        numberUses[into] += uses;
        for (auto& [key, n] : out)
            if (n == gone) n = into;
    }
    return out;
}

}  // namespace game
