/*
 * Checks text from raw bytes to drawn quads: UTF-8 decoding, line breaking, alignment, shrinking
 * to fit, and the glyph atlas the quads sample. Measuring calls such as BreakLines, PreferredSize
 * and FitTo are used directly after a setter, while drawnLines(), missingGlyphs() and the draw
 * list are read after a Frame(). Real font metrics are involved, so many expectations are ranges
 * or ratios of a measured width instead of fixed numbers.
 */
#include "engine/ui/text.h"

#include "engine/log/log.h"
#include "engine/ui/image_store.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

namespace engine {
namespace {

// Malformed input gives one U+FFFD for each bad byte, not one for each broken sequence: the two
// bytes of a cut-short letter become two replacements. Good bytes around a bad one survive, as in
// "a\xffz".
TEST(Utf8, DecodesAndReplacesBadBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"abc", U"abc"},
        {"Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t", U"Ti\u1EBFng Vi\u1EC7t"},  // "Tiếng Việt"
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"a\xffz", U"a\uFFFDz"},                  // not a lead byte
        {"\xe1\xba", U"\uFFFD\uFFFD"},            // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong "/"
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"", U""},
    };
    for (const Case& k : cases) EXPECT_EQ(DecodeUtf8(k.in), k.out) << k.in;
}

class TextTest : public UiFixture {
protected:
    // The box is pinned at the canvas's bottom left, so the text rectangle runs from (100, 100) to
    // (100, 100) + size. The position checks in the tests below rely on that.
    Text& Label(const std::string& s, glm::vec2 size, float fontSize = 40) {
        Text& t = Box("label", nullptr, {0, 0}, {100, 100}, size).AddComponent<Text>();
        t.SetText(s);
        t.SetFontSize(fontSize);
        return t;
    }
    FontLibrary& fonts() { return world.Get<FontLibrary>(); }
};

TEST_F(TextTest, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
    // Stops here if the font cannot be found, since the glyph checks below would otherwise be run
    // on placeholder boxes.
    ASSERT_TRUE(fonts().Available(FontStyle::Normal));
    Text& t = Label("Hi there", {1000, 100});
    t.SetColor({0, 0, 1, 1});
    Frame();
    const DrawList& dl = ui().drawList();
    ASSERT_EQ(dl.quads.size(), 7u);  // the space draws nothing
    for (const auto& q : dl.quads) {
        EXPECT_EQ(q.texture, fonts().atlas());
        EXPECT_EQ(q.color, glm::vec4(0, 0, 1, 1));
    }
    // Left to right, inside the rectangle's top line.
    EXPECT_LT(dl.quads[0].min().x, dl.quads[1].min().x);
    EXPECT_GE(dl.quads[0].min().x, 100);
    EXPECT_LE(dl.quads[0].max().y, 200);
    // The rectangle spans y 100 to 200; a line of size 40 set at its bottom would reach below 130.
    EXPECT_GT(dl.quads[0].min().y, 130);
    // The atlas holds the coverage of what was drawn.
    const Bitmap* atlas = world.Get<ImageStore>().Get(fonts().atlas());
    ASSERT_NE(atlas, nullptr);
    size_t covered = 0;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits just the
    // alpha values.
    for (size_t i = 3; i < atlas->rgba.size(); i += 4) covered += atlas->rgba[i] > 0;
    EXPECT_GT(covered, 100u);
}

TEST_F(TextTest, VietnameseLettersHaveGlyphsAndUnknownOnesAreBoxes) {
    Text& t = Label("Chúc mừng bạn đã hoàn thành!", {2000, 100});
    Frame();
    EXPECT_EQ(t.missingGlyphs(), 0);
    t.SetText("a\uE000b");  // a private-use code point the font does not have
    Frame();
    EXPECT_EQ(t.missingGlyphs(), 1);
    EXPECT_EQ(ui().drawList().quads.size(), 3u);  // the box is drawn
    t.SetText("\xff\xfe");  // not UTF-8 at all
    Frame();
    // Each of the two bad bytes decodes to U+FFFD, and each of those takes one quad.
    EXPECT_EQ(ui().drawList().quads.size(), 2u);
}

TEST_F(TextTest, WrapsAtWordsAndBreaksLongWords) {
    Text& t = Label("one two three four", {1000, 500});
    std::u32string cps = DecodeUtf8(t.text());
    // With a practically unlimited width the text stays on one line, which gives its natural width
    // to scale the other cases from.
    float wide = t.BreakLines(fonts(), cps, 1e9f)[0].width;
    // A line exactly as wide as the limit still fits.
    EXPECT_EQ(t.BreakLines(fonts(), cps, wide).size(), 1u);
    auto lines = t.BreakLines(fonts(), cps, wide * 0.6f);
    ASSERT_EQ(lines.size(), 2u);
    // begin and end index code points, with end exclusive. The space at the break belongs to
    // neither line.
    EXPECT_EQ(cps.substr(lines[0].begin, lines[0].end - lines[0].begin), U"one two");
    EXPECT_EQ(cps.substr(lines[1].begin, lines[1].end - lines[1].begin), U"three four");
    for (auto& l : lines) EXPECT_LE(l.width, wide * 0.6f + 1e-3f);
    // A single word longer than the line is cut between letters, never lost.
    std::u32string word = U"abcdefghijklmnop";
    auto parts = t.BreakLines(fonts(), word, 60);
    ASSERT_GT(parts.size(), 2u);
    size_t letters = 0;
    for (auto& l : parts) {
        letters += l.end - l.begin;
        // An empty part would mean a break that consumed nothing.
        EXPECT_GT(l.end, l.begin);
    }
    EXPECT_EQ(letters, word.size());
    // Newlines always break; a zero width still makes progress.
    EXPECT_EQ(t.BreakLines(fonts(), U"a\nb\n\nc", 1e9f).size(), 4u);
    // Each line takes at least one letter even when none fits; otherwise breaking would never
    // finish.
    EXPECT_EQ(t.BreakLines(fonts(), U"abc", 0).size(), 3u);
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    Text& t = Label("X", {400, 400});
    struct Case {
        TextAnchor anchor;
        glm::vec2 expectCentre;  // of the glyph, roughly
        // Wide enough for the glyph's own size and side gaps, yet far smaller than the distance
        // between the anchors, so a wrong corner still fails.
        float tolerance;
    } cases[] = {
        {TextAnchor::MiddleCenter, {300, 300}, 25},
        {TextAnchor::UpperLeft, {115, 475}, 25},
        {TextAnchor::LowerRight, {485, 125}, 25},
    };
    for (const Case& k : cases) {
        t.SetAlignment(k.anchor);
        Frame();
        ASSERT_EQ(ui().drawList().quads.size(), 1u);
        glm::vec2 c = (ui().drawList().quads[0].min() + ui().drawList().quads[0].max()) * 0.5f;
        EXPECT_NEAR(c.x, k.expectCentre.x, k.tolerance) << int(k.anchor);
        EXPECT_NEAR(c.y, k.expectCentre.y, k.tolerance) << int(k.anchor);
    }
}

TEST_F(TextTest, EmptyTextsZeroRectsAndTruncation) {
    Text& t = Label("", {0, 0});
    Frame();
    EXPECT_TRUE(ui().drawList().quads.empty());
    EXPECT_EQ(t.PreferredSize(world), glm::vec2(0, 0));
    t.SetText("wraps into a column of letters");
    Frame();  // zero width: every letter on its own line, nothing crashes
    EXPECT_GT(t.drawnLines(), 10);
    // At font size 40 a height of 50 has room for one line but not for two, so Truncate keeps one
    // of three.
    t.rectTransform().SetSizeDelta({2000, 50});
    t.SetText("one\ntwo\nthree");
    t.SetVerticalOverflow(Text::VerticalWrap::Truncate);
    Frame();
    EXPECT_EQ(t.drawnLines(), 1);
    t.SetVerticalOverflow(Text::VerticalWrap::Overflow);
    Frame();
    EXPECT_EQ(t.drawnLines(), 3);
}

TEST_F(TextTest, PreferredSizeFollowsTheText) {
    Text& t = Label("Hello", {1000, 100}, 40);
    // No Frame() has run yet: the preferred size must come from the current text and font size,
    // not from the last layout.
    glm::vec2 a = t.PreferredSize(world);
    t.SetText("Hello Hello");
    glm::vec2 b = t.PreferredSize(world);
    EXPECT_GT(a.x, 40);
    // Two words and a space are a little over twice as wide; 1.8 leaves some slack.
    EXPECT_GT(b.x, a.x * 1.8f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    t.SetFontSize(80);
    EXPECT_NEAR(t.PreferredSize(world).y, a.y * 2, 1e-2f);
}

TEST_F(TextTest, ShrinkToFitDrawsSmallerDownToTheFloorThenEndsInAnEllipsis) {
    const std::string label = "Network settings";
    Text& t = Label(label, {2000, 100}, 60);
    t.SetShrinkToFit(30);
    // Measured at the set size of 60, so a box of natural * 0.75 calls for roughly 60 * 0.75 = 45.
    const float natural = t.BreakLines(fonts(), DecodeUtf8(label), 1e9f)[0].width;
    // Measures at a given size instead of the label's own, as needed for text that has been
    // shrunk. The widest line counts.
    auto widthAt = [&](const std::u32string& s, float size) {
        float w = 0;
        for (const auto& l : t.BreakLines(fonts(), s, 1e9f, size)) w = std::max(w, l.width);
        return w;
    };
    struct Case {
        const char* name;
        glm::vec2 box;
        // Half the width needs 60 * 0.5 = 30, exactly the floor, so the text stays whole. A third
        // would need 20, which is below the floor, so the size stays at 30 and letters are cut
        // instead.
        float sizeFrom, sizeTo;  // where the drawn size falls
        bool ellipsized;
    } cases[] = {
        {"room to spare: as set", {natural * 1.5f, 100}, 60, 60, false},
        {"just fits: as set", {natural + 1, 100}, 60, 60, false},
        {"three quarters: about three quarters", {natural * 0.75f, 100}, 42, 45.1f, false},
        {"a box lower than the line", {natural * 2, 45}, 30, 45, false},
        {"half: the floor and whole", {natural * 0.5f, 100}, 30, 30.01f, false},
        {"a third: the floor, cut", {natural / 3, 100}, 30, 30.01f, true},
        {"no room: only the ellipsis", {5, 100}, 30, 30.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text::Fitted f = t.FitTo(fonts(), c.box);
        EXPECT_GE(f.fontSize, c.sizeFrom);
        EXPECT_LE(f.fontSize, c.sizeTo);
        EXPECT_EQ(f.ellipsized, c.ellipsized);
        if (c.ellipsized) {
            ASSERT_FALSE(f.text.empty());
            EXPECT_EQ(f.text.back(), U'\u2026');
            // rfind with position 0 can match only at the start, so this is a prefix test on the
            // text without its ellipsis.
            EXPECT_EQ(DecodeUtf8(label).rfind(f.text.substr(0, f.text.size() - 1), 0), 0u) << "the start is kept";
            // In the box 5 wide even the ellipsis does not fit, so there is no width to hold it
            // to.
            if (c.box.x > 60) EXPECT_LE(widthAt(f.text, f.fontSize), c.box.x + 1e-3f);
        } else {
            EXPECT_EQ(f.text, DecodeUtf8(label));
            EXPECT_LE(widthAt(f.text, f.fontSize), c.box.x + 1e-3f);
        }
        // What is drawn stays in the box and in one line.
        t.rectTransform().SetSizeDelta(c.box);
        // FitTo was asked directly above; this runs the real drawing, which has to arrive at the
        // same fit.
        Frame();
        EXPECT_EQ(t.drawnLines(), 1);
        if (c.box.x > 60) {
            for (const auto& q : ui().drawList().quads) {
                EXPECT_GE(q.min().x, 100 - 2.0f);
                EXPECT_LE(q.max().x, 100 + c.box.x + 2.0f);
            }
        }
    }
    // Off, the same text wraps as before; own lines are kept and each is fitted.
    t.SetShrinkToFit(0);
    // With a floor of 0 the fitting is off, and the size stays 60 although the box is far too
    // narrow.
    EXPECT_EQ(t.FitTo(fonts(), {natural / 3, 100}).fontSize, 60);
    t.SetText("Play\nagain");
    t.SetShrinkToFit(30);
    EXPECT_EQ(t.FitTo(fonts(), {2000, 400}).text, U"Play\nagain");
    EXPECT_LT(t.FitTo(fonts(), {2000, 100}).fontSize, 60) << "two lines in a box one line high";
}

TEST_F(TextTest, ManySizesOverflowTheAtlasWithoutBreaking) {
    Text& t = Label("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", {5000, 300});
    uint64_t gen = fonts().generation();
    // Forty sizes from 20 to 254, each needing its own glyph images, are more than the atlas can
    // hold at once.
    for (int size = 20; size < 260; size += 6) {
        t.SetFontSize(float(size));
        Frame();
        ASSERT_FALSE(ui().drawList().quads.empty());
        for (const auto& q : ui().drawList().quads) {
            // Must also hold in the frame in which the atlas starts again, when glyphs get new
            // places.
            EXPECT_GE(q.uv[2].x, 0.0f);
            EXPECT_LE(q.uv[1].x, 1.0f);
        }
    }
    EXPECT_GT(fonts().generation(), gen);  // it filled up and started again
}

TEST_F(TextTest, MissingFontDrawsBoxesAndSaysSo) {
    // Has to exist before the first frame looks for the font, or the message would be missed.
    LogCapture log;
    fonts().SetFontDirectory("/nonexistent");
    Text& t = Label("ab", {500, 100});
    Frame();
    // Without a font both letters count as missing, yet each still draws a box, so the text's
    // place stays visible.
    EXPECT_EQ(t.missingGlyphs(), 2);
    EXPECT_EQ(ui().drawList().quads.size(), 2u);
    EXPECT_TRUE(log.Contains("font not found"));
}

}  // namespace
}  // namespace engine
