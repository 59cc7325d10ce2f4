/*
 * Turns RGBA images into the bytes of a palette PNG, with zlib doing the compression.
 * MedianCutPalette counts the distinct visible colours, sorts them and hands the list to
 * MedianCut, which keeps splitting it into boxes and averages each box into one palette colour.
 * EncodePngIndexed puts a clear entry in front of that palette, maps each pixel to an entry and
 * writes the chunks in the order PNG demands. No state is kept between calls.
 */
#include "tools/pipeline/png_indexed.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <zlib.h>

namespace pipeline {
namespace {

struct Colour {
    std::array<int, 4> c;
    uint32_t count;
};

struct Box {
    // Half-open and never empty. MedianCut reorders colours only within a box's range, so the
    // boxes together keep covering the whole list.
    size_t begin, end;  // range in the colour list
};

uint32_t Key(const uint8_t* p) {
    // Red lands in the low byte on every platform; MedianCutPalette unpacks in the same order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Median cut: split the box with the widest channel range at its weighted median.
std::vector<std::array<int, 4>> MedianCut(std::vector<Colour>& colours, size_t maxColours) {
    std::vector<Box> boxes{{0, colours.size()}};
    auto range = [&](const Box& b, int* channel) {
        int best = -1;
        for (int ch = 0; ch < 4; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i)
                lo = std::min(lo, colours[i].c[size_t(ch)]), hi = std::max(hi, colours[i].c[size_t(ch)]);
            // Alpha steps matter less than colour steps inside the model.
            int r = (hi - lo) * (ch == 3 ? 1 : 2);
            if (r > best) best = r, *channel = ch;
        }
        return best;
    };
    while (boxes.size() < maxColours) {
        int bestRange = 0, bestChannel = 0;
        size_t bestBox = boxes.size();
        for (size_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].end - boxes[k].begin < 2) continue;
            int ch = 0;
            uint64_t weight = 0;
            for (size_t i = boxes[k].begin; i < boxes[k].end; ++i) weight += colours[i].count;
            // Weight wide boxes by how many pixels they hold, so big areas get fine steps.
            int r = range(boxes[k], &ch);
            // A box whose scaled range is 20 scores 20 with under 64 pixels, but 20 * (1 + 640 /
            // 64) = 220 with 640. The cap keeps the score within an int.
            int score = int(std::min<uint64_t>(uint64_t(r) * (1 + weight / 64), 1u << 30));
            if (score > bestRange) bestRange = score, bestChannel = ch, bestBox = k;
        }
        // Nothing is left to split, so a picture with fewer colours than the limit keeps each of
        // them exactly.
        if (bestBox == boxes.size()) break;
        Box b = boxes[bestBox];
        std::sort(colours.begin() + long(b.begin), colours.begin() + long(b.end),
                  [&](const Colour& x, const Colour& y) {
                      return x.c[size_t(bestChannel)] < y.c[size_t(bestChannel)];
                  });
        uint64_t total = 0, run = 0;
        for (size_t i = b.begin; i < b.end; ++i) total += colours[i].count;
        // Counts 5, 1, 1, 1 cut after the first colour, since 5 * 2 >= 8. Stopping before the last
        // colour leaves each half at least one entry, even for counts 1, 1, 1, 5.
        size_t cut = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            run += colours[i].count;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        boxes[bestBox] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    std::vector<std::array<int, 4>> palette;
    for (const Box& b : boxes) {
        std::array<double, 4> sum{};
        double n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int ch = 0; ch < 4; ++ch) sum[size_t(ch)] += double(colours[i].c[size_t(ch)]) * colours[i].count;
            n += colours[i].count;
        }
        std::array<int, 4> avg;
        // Pixel-weighted mean, rounded to nearest; n is above zero because boxes are never empty.
        for (int ch = 0; ch < 4; ++ch) avg[size_t(ch)] = int(sum[size_t(ch)] / n + 0.5);
        palette.push_back(avg);
    }
    return palette;
}

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    // PNG stores its integers high byte first.
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so the mark is taken after the
    // length is written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    PutU32(out, uint32_t(crc));
}

}  // namespace

std::vector<std::array<int, 4>> MedianCutPalette(const std::vector<const Image*>& images, size_t maxColours) {
    std::unordered_map<uint32_t, uint32_t> counts;
    for (const Image* img : images)
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const uint8_t* p = img->At(x, y);
                // Fully transparent pixels take no palette room, whatever colour they hide.
                if (p[3]) ++counts[Key(p)];
            }
    std::vector<Colour> colours;
    colours.reserve(counts.size());
    for (auto [k, n] : counts)
        colours.push_back({{int(k & 255), int(k >> 8 & 255), int(k >> 16 & 255), int(k >> 24)}, n});
    // Hash order is not stable across libraries: sort so the same picture gives the same file.
    std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.c < b.c; });
    if (colours.empty()) return {};
    return MedianCut(colours, maxColours);
}

std::vector<uint8_t> EncodePngIndexed(const Image& img) {
    // Index 0 is the clear background; the rest come from the visible pixels.
    auto palette = MedianCutPalette({&img}, 255);
    // At most 255 + 1 = 256 entries, so an index fits in a byte.
    palette.insert(palette.begin(), {0, 0, 0, 0});

    std::unordered_map<uint32_t, uint8_t> nearest;
    auto indexOf = [&](const uint8_t* p) -> uint8_t {
        if (!p[3]) return 0;
        uint32_t k = Key(p);
        auto it = nearest.find(k);
        if (it != nearest.end()) return it->second;
        // A visible pixel never falls back to the clear entry: the search starts at 1, and entry 1
        // exists because this same pixel went into the palette.
        int best = 1;
        long bestD = -1;
        for (size_t i = 1; i < palette.size(); ++i) {
            long d = 0;
            for (int ch = 0; ch < 4; ++ch) {
                long e = long(p[ch]) - palette[i][size_t(ch)];
                d += e * e * (ch == 3 ? 1 : 2);
            }
            if (bestD < 0 || d < bestD) bestD = d, best = int(i);
        }
        nearest[k] = uint8_t(best);
        return uint8_t(best);
    };

    // No row filters: they only scramble palette indices (the usual advice for such PNGs).
    std::vector<uint8_t> raw;
    raw.reserve(size_t(img.height) * size_t(img.width + 1));
    std::vector<uint8_t> row(size_t(img.width));
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) row[size_t(x)] = indexOf(img.At(x, y));
        // Each row begins with its filter type, 0 for none, so a 4 x 2 picture gives 2 * 5 = 10
        // raw bytes.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf zsize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zsize);
    compress2(z.data(), &zsize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    z.resize(zsize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, uint32_t(img.width));
    PutU32(ihdr, uint32_t(img.height));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8-bit, palette, deflate, no interlace
    Chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> plte, trns;
    // Both chunks list the entries in index order, so an entry's alpha sits at the same index as
    // its colour.
    for (const auto& c : palette) {
        plte.insert(plte.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])});
        trns.push_back(uint8_t(c[3]));
    }
    Chunk(out, "PLTE", plte);
    Chunk(out, "tRNS", trns);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace pipeline
