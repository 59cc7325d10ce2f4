#pragma once
#include <string>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// A UTF-8 string drawn with the UI font in its rectangle: wrapped at word boundaries (or
// characters, for a word wider than the line), aligned, `fontSize` canvas units per em.
// Glyphs the font lacks show as boxes; bytes that are not UTF-8 show as U+FFFD.
class Text : public Graphic {
public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Overflow, Truncate };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    HorizontalWrap horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrap w);
    // Overflow (the default) draws every line; Truncate drops lines that do not fit.
    VerticalWrap verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrap w);
    // Shrink to fit (a floor above 0): the text keeps its own lines, unwrapped, and is drawn
    // smaller, down to the floor, until it fits its rectangle; a line still too wide at the
    // floor ends in an ellipsis. 0 (the default): off.
    float shrinkFloor() const { return shrinkFloor_; }
    void SetShrinkToFit(float floorSize);

    // What shrink to fit draws in a box: the size and the text, cut where it had to be.
    struct Fitted {
        float fontSize = 0;
        std::u32string text;
        bool ellipsized = false;
    };
    Fitted FitTo(FontLibrary& fonts, glm::vec2 box) const;

    // Unwrapped width of the widest line, and the height of the text wrapped at the
    // element's current width.
    glm::vec2 PreferredSize(World& world) const override;
    void Populate(const PopulateContext& ctx, const UiRect& rect, std::vector<DrawQuad>& out) const override;
    uint64_t ExternalVersion(const PopulateContext& ctx) const override;

    // Lines and glyphs drawn by the last Populate (for tests and tools).
    int drawnLines() const { return drawnLines_; }
    int missingGlyphs() const { return missingGlyphs_; }

    struct Line {
        size_t begin = 0, end = 0;  // code points [begin, end)
        float width = 0;
    };
    // Breaks the text into lines no wider than maxWidth (infinite: only at newlines).
    std::vector<Line> BreakLines(FontLibrary& fonts, const std::u32string& cps, float maxWidth) const {
        return BreakLines(fonts, cps, maxWidth, fontSize_);
    }
    std::vector<Line> BreakLines(FontLibrary& fonts, const std::u32string& cps, float maxWidth, float size) const;

private:
    std::string text_;
    float fontSize_ = 40.0f;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    HorizontalWrap hWrap_ = HorizontalWrap::Wrap;
    VerticalWrap vWrap_ = VerticalWrap::Overflow;
    float shrinkFloor_ = 0;
    mutable int drawnLines_ = 0;
    mutable int missingGlyphs_ = 0;
};

}  // namespace engine
