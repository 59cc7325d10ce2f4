#include "engine/render/digit_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

namespace {
// Width of a cell against its height: digits of the UI font are a little over half as wide as
// they are tall.
constexpr float kCellAspect = 0.68f;
// Share of the cell the digits' height takes; the rest is margin.
constexpr float kDigitHeight = 0.8f;
constexpr int kDefaultCellHeight = 64;
}  // namespace

DigitAtlas MakeDigitAtlas(const std::filesystem::path& fontFile, int cellHeight) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo font{};
    int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (cellHeight < 8 || offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) return {};

    DigitAtlas atlas;
    atlas.cellHeight = cellHeight;
    atlas.cellWidth = int(std::lround(float(cellHeight) * kCellAspect));
    atlas.coverage.assign(size_t(atlas.width()) * size_t(cellHeight), 0);
    // One scale for all digits, so they share a height: that of the digit boxes in the font.
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&font, '0', &x0, &y0, &x1, &y1);
    const float scale = kDigitHeight * float(cellHeight) / float(std::max(1, y1 - y0));
    for (int d = 0; d < 10; ++d) {
        int w = 0, h = 0, ox = 0, oy = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, '0' + d, &w, &h, &ox, &oy);
        if (!bitmap) continue;
        // Centred in the cell both ways.
        int left = (atlas.cellWidth - w) / 2, top = (cellHeight - h) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int cx = left + x, cy = top + y;
                if (cx < 1 || cy < 1 || cx >= atlas.cellWidth - 1 || cy >= cellHeight - 1) continue;
                atlas.coverage[size_t(cy) * size_t(atlas.width()) + size_t(d * atlas.cellWidth + cx)] =
                    bitmap[y * w + x];
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return atlas;
}

DigitAtlas MakeDefaultDigitAtlas() {
    return MakeDigitAtlas(std::filesystem::path(MARBLES_FONT_DIR) / "DejaVuSans-Bold.ttf", kDefaultCellHeight);
}

}  // namespace engine
