// Checks that a screenshot shows a picture, not a blank or flat frame: the expected size and
// many distinct colours in its middle area. Usage: png_variety_check FILE.png WIDTH HEIGHT [MIN_COLOURS]
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

// Loads the picture, compares its size with the wanted one, then counts the different colours in
// its middle and compares that with a minimum, 200 unless given. The exit code carries the
// verdict: 0 passed, 1 unreadable, wrong size or too few colours, 2 too few arguments.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE.png WIDTH HEIGHT [MIN_COLOURS]\n", argv[0]);
        return 2;
    }
    int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int minColours = argc > 4 ? std::atoi(argv[4]) : 200;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the step at 4 bytes a pixel, whatever channel count the file
    // has.
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "%s is %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        return 1;
    }
    std::set<unsigned> colours;
    // The middle half each way: at 270x480, columns 67 to 201 and rows 120 to 359.
    for (int y = h / 4; y < h * 3 / 4; ++y) {
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
            // Packs red, green and blue into one number; alpha is left out, so it cannot add
            // colours.
            colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
    }
    stbi_image_free(px);
    std::printf("%s: %dx%d, %zu distinct colours in the middle\n", argv[1], w, h, colours.size());
    if (int(colours.size()) < minColours) {
        std::fprintf(stderr, "looks blank: fewer than %d colours\n", minColours);
        return 1;
    }
    return 0;
}
