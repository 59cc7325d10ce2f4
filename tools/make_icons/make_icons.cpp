// Makes the application icon from a model's picture: the model, cropped to what it covers,
// on a soft rounded tile, drawn once large and scaled down by area averaging to each size.
// Writes <out>/hicolor/<N>x<N>/apps/<name>.png, the layout the desktop's icon theme reads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/image.h"
#include "tools/pipeline/vector_art.h"

using namespace pipeline;
using glm::vec2;
using glm::vec4;

namespace {

// The positions and sizes in MasterIcon are pixels of this canvas, so changing it means changing
// them too.
constexpr int kMaster = 512;
const int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Starts with the near edges at the far side and the far edges at 0, so the first counted pixel
// sets all four. A single pixel at (5, 7) gives 5, 7, 6, 8; a picture with nothing on it leaves
// the box empty.
Box OpaqueBounds(const Image& img) {
    Box b{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Nearly clear pixels are ignored, so a faint fringe does not widen the crop and
            // shrink the model.
            if (img.At(x, y)[3] < 8) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1);
            b.y1 = std::max(b.y1, y + 1);
        }
    }
    return b;
}

// Area-averaged resampling of the source rectangle `from` into a w x h image, in
// premultiplied alpha so transparent pixels do not darken the edges.
Image Resample(const Image& src, Box from, int w, int h) {
    Image out(w, h);
    // Source pixels per output pixel: from 512 to 48 this is about 10.67.
    const double sx = double(from.x1 - from.x0) / w, sy = double(from.y1 - from.y0) / h;
    for (int oy = 0; oy < h; ++oy) {
        const double fy0 = from.y0 + oy * sy, fy1 = fy0 + sy;
        for (int ox = 0; ox < w; ++ox) {
            const double fx0 = from.x0 + ox * sx, fx1 = fx0 + sx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            // Visits each source row the output pixel overlaps and weights it by the overlap. At
            // 10.67 per pixel, output row 1 covers 10.67 to 21.33: rows 11 to 20 count fully, rows
            // 10 and 21 by a third each.
            for (int y = int(fy0); y < int(std::ceil(fy1)); ++y) {
                const double wy = std::min(fy1, y + 1.0) - std::max(fy0, double(y));
                for (int x = int(fx0); x < int(std::ceil(fx1)); ++x) {
                    const double wx = std::min(fx1, x + 1.0) - std::max(fx0, double(x));
                    // The square crop from MasterIcon can reach past the picture's edge; clamping
                    // repeats the nearest pixel instead of reading outside the image.
                    const uint8_t* p = src.At(std::clamp(x, 0, src.width - 1), std::clamp(y, 0, src.height - 1));
                    const double a = p[3] / 255.0, weight = wx * wy;
                    for (int c = 0; c < 3; ++c) acc[c] += p[c] * a * weight;
                    acc[3] += a * weight;
                    area += weight;
                }
            }
            uint8_t* q = out.At(ox, oy);
            const double alpha = area > 0 ? acc[3] / area : 0;
            // Dividing by the summed alpha returns to straight colour. Half opaque red and half
            // clear gives full red 255 with alpha 128, not a darkened red. A fully clear area has
            // nothing to divide by and becomes 0.
            for (int c = 0; c < 3; ++c) q[c] = uint8_t(acc[3] > 0 ? std::lround(std::clamp(acc[c] / acc[3], 0.0, 255.0)) : 0);
            q[3] = uint8_t(std::lround(std::clamp(alpha * 255.0, 0.0, 255.0)));
        }
    }
    return out;
}

// Straight-alpha source-over of `top` onto `base` at (x, y).
void Over(Image& base, const Image& top, int x, int y) {
    for (int ty = 0; ty < top.height; ++ty) {
        for (int tx = 0; tx < top.width; ++tx) {
            const int bx = x + tx, by = y + ty;
            // Parts of `top` that fall outside the base are skipped, so a negative offset is
            // allowed.
            if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
            const uint8_t* s = top.At(tx, ty);
            uint8_t* d = base.At(bx, by);
            const float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // Half-clear over half-clear gives 0.5 + 0.5 * 0.5 = 0.75. The colours are then
            // weighted by each layer's share and divided by this total.
            const float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                const float v = oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa : 0;
                d[c] = uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
            d[3] = uint8_t(std::lround(oa * 255.0f));
        }
    }
}

// Paints back to front: lip, tile, ground shadow, model. The picture must have something on it,
// which main checks first, so that the crop's side is at least 1.
Image MasterIcon(const Image& picture) {
    Image icon(kMaster, kMaster);
    const vec2 centre(kMaster * 0.5f);
    // A light tile with a darker lip, so the model reads on light and dark panels alike.
    Fill(icon, RoundRect(centre + vec2(0, 8), vec2(232, 228), 96), vec4(0.36f, 0.55f, 0.86f, 1));
    FillGradient(icon, RoundRect(centre, vec2(232, 228), 96), vec4(0.80f, 0.92f, 1.0f, 1),
                 vec4(0.55f, 0.76f, 0.98f, 1), 24, 488);
    Fill(icon, Ellipse(centre + vec2(0, 150), vec2(150, 28)), vec4(0.25f, 0.40f, 0.70f, 0.22f));
    Box b = OpaqueBounds(picture);
    const int side = std::max(b.x1 - b.x0, b.y1 - b.y0);
    // Square around the model's middle, so it is not stretched.
    Box square{(b.x0 + b.x1 - side) / 2, (b.y0 + b.y1 - side) / 2, 0, 0};
    // Bounds from (100, 50) to (300, 150) have a side of 200 and give the square (100, 0) to (300,
    // 200).
    square.x1 = square.x0 + side;
    square.y1 = square.y0 + side;
    const int fit = 392;
    Image model = Resample(picture, square, fit, fit);
    // A fit of 392 on 512 leaves 60 pixels on each side; the model then sits 6 higher, at y 54.
    Over(icon, model, (kMaster - fit) / 2, (kMaster - fit) / 2 - 6);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    std::string picturePath, name;
    // The options known here are taken out and the others collected for ParseGeneratorArgs, which
    // gets a list shaped like main's own, program name first.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--picture" && i + 1 < argc) picturePath = argv[++i];
        else if (a == "--name" && i + 1 < argc) name = argv[++i];
        else rest.push_back(argv[i]);
    }
    auto args = ParseGeneratorArgs(int(rest.size()), rest.data(), "make_icons --picture PNG --name NAME");
    if (!args) return 2;
    if (picturePath.empty() || name.empty()) {
        std::fprintf(stderr, "make_icons: --picture and --name are required\n");
        return 2;
    }
    std::vector<std::string> inputs = FilesUnder(args->toolSources, {".cpp", ".h", ".txt"});
    inputs.push_back(picturePath);
    // The name is added because it changes the output paths without changing the content of an
    // input file.
    const std::string hash = HashFiles(inputs) + " " + name;
    const std::string stamp = args->out + "/.icons.hash";
    if (!args->force && ReadText(stamp) == hash + "\n") {
        std::printf("make_icons: icons up to date (%s)\n", hash.c_str());
        return 0;
    }
    const Image picture = DecodePng(picturePath);
    // Bounds are tested as well as the width, because a picture that decodes but is fully clear
    // would leave nothing to crop.
    if (picture.width == 0 || OpaqueBounds(picture).empty()) {
        std::fprintf(stderr, "make_icons: %s is no picture with something on it\n", picturePath.c_str());
        return 1;
    }
    const Image master = MasterIcon(picture);
    std::string err;
    for (int size : kSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // Each size is scaled from the master and not from the next larger icon, so rounding
        // losses do not add up; the largest is the master itself.
        const Image icon = size == kMaster ? master : Resample(master, Box{0, 0, kMaster, kMaster}, size, size);
        if (!WriteIfChanged(args->out + "/hicolor/" + dir + "/apps/" + name + ".png", EncodePng(icon), &err)) {
            std::fprintf(stderr, "make_icons: %s\n", err.c_str());
            return 1;
        }
    }
    // Written after all sizes have succeeded, so a run that fails halfway does not mark its icons
    // as up to date.
    if (!WriteIfChanged(stamp, hash + "\n", &err)) {
        std::fprintf(stderr, "make_icons: %s\n", err.c_str());
        return 1;
    }
    std::printf("make_icons: %zu sizes from %s\n", std::size(kSizes), picturePath.c_str());
    return 0;
}
