#pragma once
#include <cstdint>
#include <vector>

#include "game/my_models/vox_file.h"

namespace game::testing {

// A palette with a few clear colours at indices 1..6 (red, green, blue, yellow, white, dark).
inline void FillTestPalette(VoxFile& f) {
    const uint8_t colours[6][3] = {{220, 40, 40},  {40, 180, 60},   {40, 80, 220},
                                   {240, 210, 40}, {245, 245, 245}, {30, 30, 40}};
    for (int i = 0; i < 6; ++i)
        f.palette[size_t(i + 1)] = {colours[i][0], colours[i][1], colours[i][2], 255};
    f.hasPalette = true;
}

// A solid box of one colour (or striped by height when `stripes`), placed at `at`.
inline VoxModel BoxModel(glm::ivec3 size, uint8_t colour, glm::ivec3 at = glm::ivec3(0),
                         bool stripes = false) {
    VoxModel m;
    m.size = size;
    m.translation = at;
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                m.voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z),
                                    uint8_t(stripes ? 1 + (z / 3) % 6 : colour)});
    return m;
}

// A ball shell `thickness` voxels thick filling a `side`^3 model.
inline VoxModel BallShell(int side, int thickness, uint8_t colour) {
    VoxModel m;
    m.size = glm::ivec3(side);
    const float r = float(side) / 2.0f;
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float d = glm::length(glm::vec3(x, y, z) + 0.5f - glm::vec3(r));
                if (d <= r && d > r - float(thickness))
                    m.voxels.push_back(
                        {uint8_t(x), uint8_t(y), uint8_t(z), uint8_t(colour + (z * 6 / side) % 6)});
            }
    return m;
}

}  // namespace game::testing
