/*
 * Loads font faces on demand and turns code points into metrics and atlas pictures. Glyph is the
 * main path: it looks in the cache, rasterises on a miss, finds room with Pack, uploads the pixels
 * and stores the result. Measuring through Line, Advance and Kerning needs only the face and never
 * touches the atlas. When the atlas is full, ClearAtlas empties cache and texture together, so no
 * cached entry points at pixels that have been wiped.
 */
#include "engine/ui/font_library.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <system_error>

#include <stb_truetype.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/small_file.h"
#include "engine/ui/image_store.h"

namespace engine {

// stb_truetype keeps a pointer to the font bytes and does not copy them, so data must stay
// unchanged for as long as info is used.
struct FontLibrary::Face {
    std::string data;
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data.data()); }
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0, unitsPerEm = 2048;
    float EmScale(float size) const { return size / float(unitsPerEm); }
};

namespace {
// Empty pixels between glyphs, so filtering at an edge does not pick up a neighbour.
constexpr int kPad = 1;
// Larger text uses a raster of this size, stretched.
constexpr int kMaxPixels = 256;
// A font file larger than this is not a font we ship or expect.
constexpr uint64_t kMaxFontFileBytes = 32u << 20;

// White with no coverage, so glyph edges filter towards the text's colour, not black.
std::vector<uint8_t> BlankAtlas() {
    std::vector<uint8_t> px(size_t(FontLibrary::kAtlasSize) * FontLibrary::kAtlasSize * 4, 255);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    return px;
}

// Style sits from bit 56, pixel size from bit 32 and the code point below. Pixel sizes stop at
// kMaxPixels, so the fields cannot overlap: bold 'A' at 20 pixels gives 0x0100001400000041.
uint64_t Key(FontStyle style, char32_t cp, int pixels) {
    return (uint64_t(style) << 56) | (uint64_t(uint32_t(pixels)) << 32) | uint64_t(cp);
}
}  // namespace

FontLibrary::FontLibrary(World& world) : Subsystem(world), dir_(MARBLES_FONT_DIR) {}
// Defined here because destroying the unique_ptr members needs the complete Face type, which the
// header only declares.
FontLibrary::~FontLibrary() = default;

// Clearing the tried flags makes the next use read the new folder; the atlas goes too, since its
// glyphs came from the old fonts.
void FontLibrary::SetFontDirectory(std::filesystem::path dir) {
    dir_ = std::move(dir);
    faces_[0].reset();
    faces_[1].reset();
    tried_[0] = tried_[1] = false;
    ClearAtlas();
}

// Tries each file once, whether or not it loads. After a failure it returns null without touching
// the disk or warning again, until SetFontDirectory resets the flags.
FontLibrary::Face* FontLibrary::FaceFor(FontStyle style) {
    int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried_[i]) {
        tried_[i] = true;
        std::filesystem::path file = dir_ / (i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        auto face = std::make_unique<Face>();
        // One read: the first layout waits for it (a stream read byte by byte took milliseconds).
        std::string why = "not a font";
        const bool read = ReadSmallFile(file, kMaxFontFileBytes, face->data, &why);
        int offset = read && !face->data.empty() ? stbtt_GetFontOffsetForIndex(face->bytes(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes(), offset)) {
            Log().warn("font not found or unreadable: \"{}\" ({}); text is drawn as boxes", file.string(), why);
        } else {
            stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
            // Units per em, from the scale stb computes for a one-pixel em.
            float s = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
            // The scale is one over the units per em, so 1/2048 gives back 2048; rounding removes
            // the float error.
            face->unitsPerEm = s > 0 ? int(std::lround(1.0f / s)) : 2048;
            faces_[i] = std::move(face);
        }
    }
    return faces_[i].get();
}

bool FontLibrary::Available(FontStyle style) { return FaceFor(style) != nullptr; }

FontLibrary::LineMetrics FontLibrary::Line(FontStyle style, float size) {
    Face* f = FaceFor(style);
    if (!f) return {size * 0.8f, -size * 0.2f, size * 1.17f};
    float s = f->EmScale(size);
    // Descent is negative, so subtracting it adds height. With ascent 1600, descent -400, no gap
    // and 2000 units per em, size 20 gives 16, -4 and 20.
    return {f->ascent * s, f->descent * s, (f->ascent - f->descent + f->lineGap) * s};
}

float FontLibrary::Advance(FontStyle style, char32_t cp, float size) {
    Face* f = FaceFor(style);
    if (!f) return size * 0.6f;
    int glyph = stbtt_FindGlyphIndex(&f->info, int(cp));
    // Index 0 means the font lacks the character. The width must match the box advance in Glyph,
    // or measured and drawn text would differ.
    if (glyph == 0) return size * 0.6f;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&f->info, glyph, &adv, &lsb);
    return float(adv) * f->EmScale(size);
}

float FontLibrary::Kerning(FontStyle style, char32_t a, char32_t b, float size) {
    Face* f = FaceFor(style);
    if (!f) return 0;
    return float(stbtt_GetCodepointKernAdvance(&f->info, int(a), int(b))) * f->EmScale(size);
}

void FontLibrary::PrepareAtlas() {
    // kWhiteTexture stands for an atlas not made yet; a valid future means the work is already
    // under way.
    if (atlas_ != kWhiteTexture || blankAtlas_.valid()) return;
    try {
        blankAtlas_ = std::async(std::launch::async, BlankAtlas);
    } catch (const std::system_error&) {
        // No thread to be had: the first text makes the atlas itself.
    }
}

TextureId FontLibrary::atlas() {
    if (atlas_ == kWhiteTexture) {
        // get() waits for the thread if it is still running and leaves the future invalid, so the
        // buffer is taken just once.
        std::vector<uint8_t> blank = blankAtlas_.valid() ? blankAtlas_.get() : BlankAtlas();
        atlas_ = world().Get<ImageStore>().Create("font atlas", kAtlasSize, kAtlasSize, std::move(blank));
    }
    return atlas_;
}

void FontLibrary::ClearAtlas() {
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    // Texture coordinates handed out earlier no longer match the pixels; the new number is how
    // their holders can tell.
    ++generation_;
    if (atlas_ != kWhiteTexture) {
        world().Get<ImageStore>().Update(atlas_, kAtlasSize, kAtlasSize, BlankAtlas());
    }
}

// Fills shelves from left to right, each as tall as its tallest glyph. A 10x12 glyph lands at (1,
// 1), an 8x15 one next to it at (12, 1), and the next shelf starts at y = 1 + 15 + 1 = 17. False
// means there is no room.
bool FontLibrary::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
    if (shelfX_ + w + kPad > kAtlasSize) {  // next shelf
        shelfY_ += shelfH_ + kPad;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPad > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const GlyphInfo& FontLibrary::Glyph(FontStyle style, char32_t cp, float size, float pixelsPerUnit) {
    // Written as a negated test so that NaN is caught as well as zero and negative sizes.
    if (!(size > 0) || !std::isfinite(size)) size = 1;
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) pixelsPerUnit = 1;
    int pixels = std::clamp(int(std::lround(size * pixelsPerUnit)), 1, kMaxPixels);
    uint64_t key = Key(style, cp, pixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Face* f = FaceFor(style);
    float unitsPerPixel = size / float(pixels);  // canvas units per raster pixel
    GlyphInfo g;
    int glyph = f ? stbtt_FindGlyphIndex(&f->info, int(cp)) : 0;
    std::vector<uint8_t> coverage;
    int w = 0, h = 0, bx = 0, by = 0;
    if (glyph != 0) {
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&f->info, glyph, &adv, &lsb);
        g.advance = float(adv) * f->EmScale(size);
        float scale = f->EmScale(float(pixels));
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&f->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        w = x1 - x0;
        h = y1 - y0;
        // A glyph with no outline, such as a space, keeps its advance but takes no room in the
        // atlas.
        if (w > 0 && h > 0) {
            coverage.assign(size_t(w) * size_t(h), 0);
            stbtt_MakeGlyphBitmap(&f->info, coverage.data(), w, h, w, scale, scale, glyph);
            bx = x0;
            by = -y1;  // stb's y grows down; the bitmap's bottom edge sits at -y1
        }
    } else {
        // No such glyph: an outlined box, so the gap is visible rather than silent.
        g.missing = true;
        g.advance = size * 0.6f;
        // At 20 pixels the box is 10 by 14 with a stroke of 1; the minimums keep it visible at
        // tiny sizes.
        w = std::max(3, int(std::lround(pixels * 0.5f)));
        h = std::max(4, int(std::lround(pixels * 0.7f)));
        int stroke = std::max(1, pixels / 16);
        coverage.assign(size_t(w) * size_t(h), 0);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                if (xx < stroke || yy < stroke || xx >= w - stroke || yy >= h - stroke) coverage[size_t(yy * w + xx)] = 255;
        bx = std::max(1, pixels / 20);
        by = 0;
    }
    if (!coverage.empty()) {
        int ax, ay;
        if (!Pack(w, h, ax, ay)) {
            // Drops every cached glyph, then tries again in an empty atlas.
            ClearAtlas();
            if (!Pack(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the atlas: drawn as nothing
        }
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < coverage.size(); ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = coverage[i];
        }
        world().Get<ImageStore>().UpdateRegion(atlas(), ax, ay, w, h, rgba.data());
        g.hasBitmap = true;
        g.offset = glm::vec2(float(bx), float(by)) * unitsPerPixel;
        g.size = glm::vec2(float(w), float(h)) * unitsPerPixel;
        g.uvMin = glm::vec2(float(ax), float(ay)) / float(kAtlasSize);
        g.uvMax = glm::vec2(float(ax + w), float(ay + h)) / float(kAtlasSize);
    }
    // The reference points into the map, which a later call may clear, so callers must not hold on
    // to it.
    return glyphs_[key] = g;
}

}  // namespace engine
