#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.h"
#include "engine/ui/texture_id.h"

namespace engine {

enum class FontStyle { Normal, Bold };

// One glyph at one size. Distances are canvas units; `offset` is the bitmap's bottom-left
// corner from the pen on the baseline (y up).
struct GlyphInfo {
    float advance = 0;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas: top-left, bottom-right
    bool hasBitmap = false;
    bool missing = false;  // the font has no such glyph: drawn as a box
};

// The UI's fonts (DejaVu Sans, regular and bold) and a glyph atlas kept in the ImageStore
// (white with coverage in alpha, so it draws like any picture). Glyphs are rasterised on
// first use at the size they appear on screen. When the atlas is full it is cleared and
// `generation()` grows, so texts make their glyphs again.
class FontLibrary : public Subsystem {
public:
    explicit FontLibrary(World& world);
    ~FontLibrary() override;

    // Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf; read on first use.
    void SetFontDirectory(std::filesystem::path dir);
    // False when the font file could not be read; text then draws as boxes.
    bool Available(FontStyle style);

    struct LineMetrics {
        float ascent = 0;   // above the baseline
        float descent = 0;  // below it (negative)
        float lineHeight = 0;
    };
    LineMetrics Line(FontStyle style, float size);
    // Glyph for a code point at `size` canvas units, rasterised for `pixelsPerUnit` screen
    // pixels per unit. The reference is valid until the next call.
    const GlyphInfo& Glyph(FontStyle style, char32_t cp, float size, float pixelsPerUnit);
    // Advance only (no rasterising), for measuring.
    float Advance(FontStyle style, char32_t cp, float size);
    float Kerning(FontStyle style, char32_t a, char32_t b, float size);

    // Starts making the empty atlas on a thread of its own: its 4 MB took milliseconds of the
    // first frame with text. A launch calls it before building its first screen.
    void PrepareAtlas();
    TextureId atlas();
    uint64_t generation() const { return generation_; }
    glm::ivec2 atlasSize() const { return {kAtlasSize, kAtlasSize}; }
    size_t glyphCount() const { return glyphs_.size(); }

    static constexpr int kAtlasSize = 1024;

private:
    struct Face;
    Face* FaceFor(FontStyle style);
    bool Pack(int w, int h, int& x, int& y);
    void ClearAtlas();

    std::filesystem::path dir_;
    std::unique_ptr<Face> faces_[2];
    bool tried_[2] = {false, false};
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    TextureId atlas_ = kWhiteTexture;
    std::future<std::vector<uint8_t>> blankAtlas_;  // from PrepareAtlas, until the atlas is made
    uint64_t generation_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

}  // namespace engine
