// Tiles pictures onto one sheet over a checker background, for reviewing baked content at
// a glance: contact_sheet OUT.png COLUMNS TILE_SIZE [--dark] IN.png...
// (--dark shows white-on-clear icons)
#include <cstdio>
#include <string>

#include "tools/pipeline/image.h"

using namespace pipeline;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS TILE_SIZE [--dark] IN.png...\n");
        return 2;
    }
    const int cols = std::stoi(argv[2]), tile = std::stoi(argv[3]);
    // Pictures start at argument 4, or at 5 when --dark takes that place.
    int first = 4;
    const bool dark = std::string(argv[4]) == "--dark";
    if (dark) ++first;
    const int count = argc - first;
    // Rounds up so that a part-filled last row gets its space: 7 pictures in 3 columns give (7 +
    // 2) / 3 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    Image sheet(cols * tile, rows * tile);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            // Squares of 16 pixels alternate by the parity of column plus row.
            uint8_t v = ((x / 16 + y / 16) % 2) ? (dark ? 70 : 236) : (dark ? 90 : 250);
            uint8_t* p = sheet.At(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    for (int i = 0; i < count; ++i) {
        Image img = DecodePng(argv[first + i]);
        // A width of 0 is taken as a failed read.
        if (!img.width) {
            std::fprintf(stderr, "contact_sheet: cannot read %s\n", argv[first + i]);
            return 1;
        }
        // With 3 columns, picture 4 lands in column 1 of row 1, counting from 0.
        const int ox = (i % cols) * tile, oy = (i / cols) * tile;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                // Nearest sample is enough for a review sheet.
                const uint8_t* s = img.At(x * img.width / tile, y * img.height / tile);
                uint8_t* d = sheet.At(ox + x, oy + y);
                float a = s[3] / 255.0f;
                // The backdrop is opaque, so plain blending is enough and the sheet's alpha stays
                // 255. Adding 0.5 rounds to nearest, as the cast cuts off the fraction.
                for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] * a + d[c] * (1 - a) + 0.5f);
            }
    }
    std::string err;
    if (!WriteIfChanged(argv[1], EncodePng(sheet), &err)) {
        std::fprintf(stderr, "contact_sheet: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
