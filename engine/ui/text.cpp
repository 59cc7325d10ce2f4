/*
 * Breaks a string into lines and turns them into glyph quads. Populate decodes the UTF-8 to code
 * points, lets FitTo shrink or cut the text when a shrink floor is set, splits it with BreakLines
 * and places each line by the alignment. PreferredSize measures through the same BreakLines. The
 * setters mark the element dirty only when a value really changes.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/utf8.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetDirty();
}
void Text::SetFontSize(float size) {
    // Written as a negated test so that NaN fails it too; zero, negative and infinite sizes also
    // become 1.
    if (!(size > 0) || !std::isfinite(size)) size = 1;
    if (size == fontSize_) return;
    fontSize_ = size;
    SetDirty();
}
void Text::SetFontStyle(FontStyle style) {
    if (style == style_) return;
    style_ = style;
    SetDirty();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetDirty();
}
void Text::SetLineSpacing(float s) {
    // NaN never equals itself, so storing it would mark the text dirty on every call. Zero and
    // negative spacing are kept.
    if (!std::isfinite(s)) s = 1;
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    SetDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrap w) {
    if (w == hWrap_) return;
    hWrap_ = w;
    SetDirty();
}
void Text::SetVerticalOverflow(VerticalWrap w) {
    if (w == vWrap_) return;
    vWrap_ = w;
    SetDirty();
}
void Text::SetShrinkToFit(float floorSize) {
    if (!(floorSize > 0) || !std::isfinite(floorSize)) floorSize = 0;
    if (floorSize == shrinkFloor_) return;
    shrinkFloor_ = floorSize;
    SetDirty();
}

namespace {
// Tells where a line may break and which characters are left off its end. 0x3000 is the
// ideographic space; a no-break space is not listed, so it holds words together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Control characters take no room and draw nothing, save the newline and the tab, which have their
// own handling.
bool Skipped(char32_t c) { return c < 0x20 && c != U'\n' && c != U'\t'; }

// A tab is four spaces wide, without kerning. A `prev` of 0 means there is no character before
// this one.
float AdvanceOf(FontLibrary& fonts, FontStyle style, char32_t c, char32_t prev, float size) {
    if (c == U'\n' || Skipped(c)) return 0;
    if (c == U'\t') return fonts.Advance(style, U' ', size) * 4;
    float a = fonts.Advance(style, c, size);
    if (prev) a += fonts.Kerning(style, prev, c, size);
    return a;
}
}  // namespace

// Greedy, in one pass: it remembers the latest space of the line and cuts there when a character
// would go past maxWidth, or right before that character if the line has no space. The space or
// newline cut at belongs to no line. With advances of 10 and a maxWidth of 50, "ab cdef" overflows
// at e and gives [0,2) of width 20 and [3,7) of width 40.
std::vector<Text::Line> Text::BreakLines(FontLibrary& fonts, const std::u32string& cps, float maxWidth,
                                         float size) const {
    std::vector<Line> lines;
    size_t n = cps.size();
    std::vector<float> adv(n);
    for (size_t i = 0; i < n; ++i) adv[i] = AdvanceOf(fonts, style_, cps[i], i ? cps[i - 1] : 0, size);
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && IsSpace(cps[e - 1])) --e;  // trailing spaces take no room
        float w = 0;
        for (size_t i = b; i < e; ++i) w += adv[i];
        return w;
    };
    bool wrap = std::isfinite(maxWidth);
    size_t start = 0, i = 0;
    float width = 0;
    size_t lastSpace = std::numeric_limits<size_t>::max();
    while (i < n) {
        char32_t c = cps[i];
        if (c == U'\n') {
            lines.push_back({start, i, widthOf(start, i)});
            start = ++i;
            width = 0;
            lastSpace = std::numeric_limits<size_t>::max();
            continue;
        }
        // Spaces never start a new line; they may run past the edge. Asking for i > start leaves
        // at least one character on a line, so the loop ends even at width 0. The small margin
        // absorbs rounding in the sum.
        if (wrap && !IsSpace(c) && i > start && width + adv[i] > maxWidth + 1e-3f) {
            size_t cut = lastSpace != std::numeric_limits<size_t>::max() && lastSpace >= start ? lastSpace : i;
            lines.push_back({start, cut, widthOf(start, cut)});
            start = cut == i ? i : cut + 1;
            width = 0;
            lastSpace = std::numeric_limits<size_t>::max();
            // Characters between the cut and i move to the new line, so their widths are added
            // again; i is not advanced and gets tested once more there.
            for (size_t k = start; k < i; ++k) {
                width += adv[k];
                if (IsSpace(cps[k])) lastSpace = k;
            }
            continue;
        }
        if (IsSpace(c)) lastSpace = i;
        width += adv[i];
        ++i;
    }
    // Runs for empty text and after a final newline too, so there is at least one line; "a"
    // followed by a newline gives two.
    lines.push_back({start, n, widthOf(start, n)});
    return lines;
}

namespace {
constexpr char32_t kEllipsis = U'\u2026';
constexpr float kUnwrapped = std::numeric_limits<float>::infinity();
}  // namespace

// Works in two stages: the size shrinks until the widest line and the whole height fit, then lines
// still too wide are cut. Too much height alone never cuts anything.
Text::Fitted Text::FitTo(FontLibrary& fonts, glm::vec2 box) const {
    Fitted out{fontSize_, DecodeUtf8(text_), false};
    if (!(shrinkFloor_ > 0) || out.text.empty()) return out;
    // A floor above the set size must not enlarge the text.
    const float floor = std::min(shrinkFloor_, fontSize_);
    auto widest = [&](const std::u32string& cps, float size) {
        float w = 0;
        for (const Line& l : BreakLines(fonts, cps, kUnwrapped, size)) w = std::max(w, l.width);
        return w;
    };
    // Unwrapped text breaks only at newlines, so this count holds for every size tried below.
    const size_t lines = BreakLines(fonts, out.text, kUnwrapped, fontSize_).size();
    // Widths grow about linearly with the size; a few rounds take up the glyphs' rounding.
    for (int round = 0; round < 6 && out.fontSize > floor; ++round) {
        const float w = widest(out.text, out.fontSize);
        const float h = float(lines) * fonts.Line(style_, out.fontSize).lineHeight * lineSpacing_;
        const float scale = std::min(w > 0 ? box.x / w : 1.0f, h > 0 ? box.y / h : 1.0f);
        if (scale >= 1.0f) break;
        out.fontSize = std::max(floor, out.fontSize * std::min(scale, 0.99f));
    }
    if (widest(out.text, out.fontSize) <= box.x + 1e-3f) return out;
    // At the floor: each line too wide loses letters from its end for an ellipsis.
    std::u32string cut;
    for (const Line& l : BreakLines(fonts, out.text, kUnwrapped, out.fontSize)) {
        // If the first line is empty, `cut` is still empty at the second; its begin above 0 is
        // what keeps the newline.
        if (!cut.empty() || l.begin > 0) cut += U'\n';
        std::u32string line = out.text.substr(l.begin, l.end - l.begin);
        if (l.width > box.x + 1e-3f) {
            out.ellipsized = true;
            while (!line.empty() && widest(line + kEllipsis, out.fontSize) > box.x + 1e-3f) line.pop_back();
            while (!line.empty() && IsSpace(line.back())) line.pop_back();
            // When no letter fits, the ellipsis stands alone, even in a box narrower than itself.
            line += kEllipsis;
        }
        cut += line;
    }
    out.text = std::move(cut);
    return out;
}

glm::vec2 Text::PreferredSize(World& world) const {
    if (text_.empty()) return {0, 0};
    FontLibrary& fonts = world.Get<FontLibrary>();
    std::u32string cps = DecodeUtf8(text_);
    float widest = 0;
    for (const Line& l : BreakLines(fonts, cps, std::numeric_limits<float>::infinity())) widest = std::max(widest, l.width);
    float wrapWidth = std::numeric_limits<float>::infinity();
    if (hWrap_ == HorizontalWrap::Wrap) {
        auto* rt = gameObject().GetComponent<RectTransform>();
        // A width of 0 is not wrapped at, as that would give a line per character and a huge
        // height.
        if (rt && rt->parentRect().size.x >= 0 && rt->rect().size.x > 0 && rt->rect().size.x < widest) wrapWidth = rt->rect().size.x;
    }
    size_t lines = BreakLines(fonts, cps, wrapWidth).size();
    float lineHeight = fonts.Line(style_, fontSize_).lineHeight * lineSpacing_;
    return {widest, float(lines) * lineHeight};
}

// Covers what the quads depend on outside this object: the glyph atlas generation and the pixel
// scale, counted in steps of 1/1024 so that tiny differences do not matter; 1.5 gives 1536.
uint64_t Text::ExternalVersion(const PopulateContext& ctx) const {
    uint64_t pixels = uint64_t(std::lround(std::max(ctx.pixelsPerUnit, 0.0f) * 1024.0f));
    FontLibrary& fonts = ctx.fonts ? *ctx.fonts : ctx.world.Get<FontLibrary>();
    return fonts.generation() * 1000003ull + pixels;
}

void Text::Populate(const PopulateContext& ctx, const UiRect& rect, std::vector<DrawQuad>& out) const {
    drawnLines_ = 0;
    missingGlyphs_ = 0;
    if (text_.empty()) return;
    FontLibrary& fonts = ctx.fonts ? *ctx.fonts : ctx.world.Get<FontLibrary>();
    const bool fits = shrinkFloor_ > 0;
    Fitted fitted = fits ? FitTo(fonts, rect.size) : Fitted{fontSize_, DecodeUtf8(text_), false};
    const std::u32string& cps = fitted.text;
    const float size = fitted.fontSize;
    // Fitted text was measured with its own newlines only, so wrapping it here would undo the fit.
    float maxWidth = hWrap_ == HorizontalWrap::Wrap && !fits ? std::max(rect.size.x, 0.0f) : kUnwrapped;
    std::vector<Line> lines = BreakLines(fonts, cps, maxWidth, size);
    FontLibrary::LineMetrics lm = fonts.Line(style_, size);
    float lineHeight = lm.lineHeight * lineSpacing_;
    glm::vec2 align = AnchorFraction(alignment_);
    if (vWrap_ == VerticalWrap::Truncate && lineHeight > 0) {
        // Height 100 with lines of 48 keeps 2. The margin saves a line that fits exactly from
        // rounding, and the max comes before the cast because a negative float has no valid size_t
        // value.
        size_t fit = size_t(std::max(0.0f, std::floor(rect.size.y / lineHeight + 1e-3f)));
        if (lines.size() > fit) lines.resize(fit);
    }
    float blockHeight = float(lines.size()) * lineHeight;
    // In a rectangle 0..100 a block of 60 set to the middle starts at 80. A block taller than the
    // rectangle spills over evenly at both ends there.
    float top = rect.max().y - (rect.size.y - blockHeight) * (1.0f - align.y);
    // Each line's ascent..descent sits centred in its line box.
    float baselineInBox = (lineHeight - (lm.ascent - lm.descent)) * 0.5f + lm.ascent;
    glm::vec4 color = finalColor();

    uint64_t generation = fonts.generation();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each attempt starts over, or quads and missing glyphs of the first would be counted
        // twice.
        out.clear();
        missingGlyphs_ = 0;
        TextureId atlas = fonts.atlas();
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            float pen = rect.min.x + (rect.size.x - line.width) * align.x;
            float baseline = top - float(li) * lineHeight - baselineInBox;
            for (size_t i = line.begin; i < line.end; ++i) {
                char32_t c = cps[i];
                if (IsSpace(c) || Skipped(c)) {
                    pen += AdvanceOf(fonts, style_, c, i > line.begin ? cps[i - 1] : 0, size);
                    continue;
                }
                // The first character of a line gets no kerning, as its predecessor sits on
                // another line or was dropped.
                if (i > line.begin) pen += fonts.Kerning(style_, cps[i - 1], c, size);
                const GlyphInfo& g = fonts.Glyph(style_, c, size, ctx.pixelsPerUnit);
                if (g.missing) ++missingGlyphs_;
                if (g.hasBitmap) {
                    glm::vec2 lo(pen + g.offset.x, baseline + g.offset.y);
                    out.push_back(DrawQuad::Rect(lo, lo + g.size, color, atlas, g.uvMin, g.uvMax));
                }
                // Glyphs without a bitmap still move the pen.
                pen += g.advance;
            }
        }
        // A full atlas was cleared midway: the glyphs placed before that moved; go again.
        if (fonts.generation() == generation) break;
        generation = fonts.generation();
    }
    drawnLines_ = int(lines.size());
}

}  // namespace engine
