/*
 * Checks how the layouter splits text into lines and places them: wrapping at spaces, between
 * characters or between clusters, alignment in a box, rich text styles and mixed directions. The
 * tests lay out short texts with a TextLayouter and then read the result's lines and glyphs. A
 * line is a half-open range of character indices plus a run of glyphs, and a glyph's cluster is
 * the index of the character it came from, which ties the two together. Widths come from real
 * fonts, so the tests check limits and relations more than fixed pixel values.
 */
#include <algorithm>

#include "TextTestSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

using namespace engine;

namespace {

// Covers the Thai vowel signs and tone marks drawn above or below a consonant, which have no place
// of their own on a line. Vowels that take their own space, such as U+0E32, are left out.
bool IsThaiMark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }

}  // namespace

TEST(LineLayoutTest, BreaksAtSpacesWithinTheWidth) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    const std::string text = "the quick brown fox jumps over the lazy dog";
    TextLayoutOptions o;
    o.wrapWidth = 120;
    TextLayoutResult r = layouter.Layout(text, "EN", 20, o);
    ASSERT_GT(r.lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        std::string line = r.LineText(i);
        EXPECT_LE(r.lines[i].width, 120.0f + 1e-3f) << line;
        EXPECT_NE(line.front(), ' ') << "lines start at a word";
        // Only the last line ends without a space, at the g of "dog".
        EXPECT_EQ(line.back(), i + 1 < r.lines.size() ? ' ' : 'g') << "a line ends after its space";
        joined += line;
        if (i > 0) {
            EXPECT_GT(r.lines[i].top, r.lines[i - 1].top);
        }
    }
    // Wrapping drops no character, so the lines put end to end give the text back.
    EXPECT_EQ(joined, text);
    // With one size throughout, the lines are equally tall and the total is their count times one
    // height.
    EXPECT_NEAR(r.height, r.lines.size() * r.lines[0].height, 1e-3f);

    TextLayoutResult unwrapped = layouter.Layout(text, "EN", 20);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_GT(unwrapped.width, 120.0f);
    EXPECT_EQ(layouter.Layout("one\ntwo\n", "EN", 20).lines.size(), 3u) << "its own breaks, the empty last line too";
}

TEST(LineLayoutTest, AWordWiderThanTheLineBreaksBetweenClusters) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    TextLayoutOptions o;
    o.wrapWidth = 50;
    TextLayoutResult r = layouter.Layout("abcdefghijklmnop", "EN", 20, o);
    ASSERT_GT(r.lines.size(), 1u);
    for (const LayoutLine& l : r.lines) {
        EXPECT_LE(l.width, 50.0f + 1e-3f);
        EXPECT_GT(l.end, l.begin) << "every line holds something";
    }
    TextLayoutOptions wide;
    wide.wrapWidth = 70;
    TextLayoutResult hyphen = layouter.Layout("well-known", "EN", 20, wide);
    ASSERT_EQ(hyphen.lines.size(), 2u);
    EXPECT_EQ(hyphen.LineText(0), "well-") << "a hyphen is a place to break";
    TextLayoutResult minus = layouter.Layout("aaaaa -12345", "EN", 20, o);
    // The break belongs before the minus, at the space; a break after it would leave a line
    // holding just the sign.
    for (size_t i = 0; i < minus.lines.size(); ++i) EXPECT_NE(minus.LineText(i), "-") << "a minus stays with its number";
    // The tab becomes a space, the control character U+0001 vanishes and the line separator U+2028
    // becomes a line feed. The literal is split after \x01 because c is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(layouter.Layout("a\tb\x01" "c\u2028d", "EN", 20).text, U"a bc\nd") << "controls shown as nothing";
    EXPECT_EQ(layouter.Layout("a\u2028d", "EN", 20).lines.size(), 2u);
    EXPECT_FLOAT_EQ(layouter.LineWidthEm("a\tb", "EN"), layouter.LineWidthEm("a b", "EN")) << "measured as drawn";
    o.wrapWidth = 1;  // narrower than any letter: still one cluster a line, never an endless loop
    EXPECT_EQ(layouter.Layout("abc", "EN", 20, o).lines.size(), 3u);
}

TEST(LineLayoutTest, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    TextLayouter layouter;
    TextLayoutOptions o;
    o.wrapWidth = 3 * 20 + 1;  // three full-width characters
    TextLayoutResult r = layouter.Layout("\u3042\u3044\u3046\u3002\u3048\u304A", "JP", 20, o);
    ASSERT_GE(r.lines.size(), 2u);
    for (size_t i = 0; i < r.lines.size(); ++i) {
        EXPECT_LE(r.lines[i].width, o.wrapWidth + 1e-3f);
        EXPECT_NE(r.text[r.lines[i].begin], U'\u3002') << "a full stop never starts a line";
    }
    // Three characters would fit, but the full stop would then begin the next line. The third
    // character therefore moves down with it, which gives lines of two, three and one.
    EXPECT_EQ(r.LineText(0), "\u3042\u3044");
    EXPECT_EQ(r.LineText(1), "\u3046\u3002\u3048");
}

TEST(LineLayoutTest, ThaiWithoutSpacesBreaksBetweenClusters) {
    REQUIRE_FONT("NotoSansThai-Regular.ttf");
    TextLayouter layouter;
    TextLayoutOptions o;
    o.wrapWidth = 60;
    TextLayoutResult r = layouter.Layout("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E17\u0E35\u0E48"
                                         "\u0E19\u0E35\u0E48\u0E22\u0E34\u0E19\u0E14\u0E35",
                                         "TH", 20, o);
    ASSERT_GT(r.lines.size(), 1u);
    for (const LayoutLine& l : r.lines) {
        EXPECT_LE(l.width, 60.0f + 1e-3f);
        EXPECT_FALSE(IsThaiMark(r.text[l.begin])) << "a mark stays with its consonant";
    }
}

TEST(LineLayoutTest, AlignsLinesInTheBox) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float expectX;  // as a share of the free width
        float expectY;  // as a share of the free height
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 0, 0},
        {TextAlign::Center, TextVerticalAlign::Middle, 0.5f, 0.5f},
        {TextAlign::Right, TextVerticalAlign::Bottom, 1, 1},
    };
    for (const Case& c : cases) {
        TextLayoutOptions o;
        o.boxWidth = 300;
        o.boxHeight = 200;
        o.align = c.align;
        o.verticalAlign = c.vertical;
        TextLayoutResult r = layouter.Layout("Hello", "EN", 20, o);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NEAR(r.lines[0].x, (300 - r.lines[0].width) * c.expectX, 1e-3f);
        EXPECT_NEAR(r.lines[0].top, (200 - r.height) * c.expectY, 1e-3f);
        EXPECT_NEAR(r.glyphs[0].x, r.lines[0].x, 3.0f) << "glyphs move with their line";
    }
    TextLayoutOptions o;
    o.boxHeight = 50;
    o.truncate = true;
    TextLayoutResult r = layouter.Layout("a\nb\nc\nd", "EN", 20, o);
    // The cast drops the fraction, so only whole lines count: at a line height of 24, 50 / 24
    // gives 2.
    EXPECT_EQ(r.lines.size(), static_cast<size_t>(50 / r.lines[0].height)) << "lines below the box are dropped";
    EXPECT_LE(r.height, 50.0f);
}

TEST(LineLayoutTest, RichTextRunsCarryBoldColourAndSize) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    TextLayoutResult r = layouter.Layout(RichText::Parse("ab<b>ab</b><color=#FF0000>c</color>\n<size=40>d</size>"), "EN", 20);
    ASSERT_EQ(r.lines.size(), 2u);
    // Tags and the line break give no glyphs, which leaves a b a b c d: 2 is the bold a, 4 the red
    // c and 5 the large d.
    ASSERT_EQ(r.glyphs.size(), 6u);
    EXPECT_FALSE(r.glyphs[0].face->IsBold());
    bool boldLooks = r.glyphs[2].face->IsBold() || r.glyphs[2].syntheticBold;
    EXPECT_TRUE(boldLooks);
    // The same glyph from the same face without thickening would look just like the regular a.
    EXPECT_FALSE(r.glyphs[2].glyph == r.glyphs[0].glyph && r.glyphs[2].face == r.glyphs[0].face &&
                 !r.glyphs[2].syntheticBold)
        << "bold draws differently";
    EXPECT_FLOAT_EQ(r.glyphs[4].color.r, 1.0f);
    EXPECT_FLOAT_EQ(r.glyphs[4].color.g, 0.0f);
    EXPECT_EQ(r.glyphs[5].pixelSize, 40);
    EXPECT_NEAR(r.lines[1].height, 2 * r.lines[0].height, 1e-3f) << "a line is as tall as its largest size";

    TextLayoutOptions bold;
    bold.bold = true;
    EXPECT_GT(layouter.Layout("Hello", "EN", 20, bold).width, layouter.Layout("Hello", "EN", 20).width);
}

TEST(LineLayoutTest, ItalicUsesTheFamilysItalicOrSlantsTheRegularFace) {
    REQUIRE_FONT("NotoSans-Italic.ttf");
    REQUIRE_FONT("NotoSansArabic-Regular.ttf");
    TextLayouter layouter;
    TextLayoutResult r = layouter.Layout(RichText::Parse("<i>a\u0645</i><b><i>b</i></b>"), "EN", 20);
    ASSERT_EQ(r.glyphs.size(), 3u);
    // Finds a glyph by its character index, since glyphs follow display order and right-to-left
    // text can shift their positions. Falls back to the first glyph when none matches, to have
    // something to return.
    auto byCluster = [&](uint32_t c) -> const LayoutGlyph& {
        for (const LayoutGlyph& g : r.glyphs)
            if (g.cluster == c) return g;
        return r.glyphs.front();
    };
    EXPECT_TRUE(byCluster(0).face->IsItalic());
    EXPECT_FALSE(byCluster(0).syntheticItalic);
    EXPECT_FALSE(byCluster(1).face->IsItalic()) << "Arabic has no italic face";
    EXPECT_TRUE(byCluster(1).syntheticItalic);
    const LayoutGlyph& bi = byCluster(2);
    // Either the family has a face for the style or the layouter imitates it, and both count.
    EXPECT_TRUE(bi.face->IsItalic() || bi.syntheticItalic);
    EXPECT_TRUE(bi.face->IsBold() || bi.syntheticBold);
}

// The spaces a wrapped line ends with take the paragraph's direction (they sit at the line's end,
// outside its width), even between two words of the other direction: a right-to-left line broken
// between two Latin words, and a left-to-right one broken between two Arabic words.
TEST(LineLayoutTest, TrailingSpacesOfAWrappedLineTakeTheParagraphsDirection) {
    REQUIRE_FONT("NotoSansArabic-Regular.ttf");
    REQUIRE_FONT("NotoSans-Regular.ttf");
    struct Case {
        const char* what;
        std::string text;
        const char* font;
        bool rightToLeft;
    };
    const std::string arabic = "\u0645\u0631\u062D\u0628\u0627";
    const Case cases[] = {
        {"right to left, broken between Latin words", arabic + " hello world again", "AR", true},
        {"left to right, broken between Arabic words", "hello " + arabic + " " + arabic + " " + arabic, "EN", false},
    };
    TextLayouter layouter;
    for (const Case& c : cases) {
        // Measured first, so that the wrap width follows the installed fonts and not a guessed
        // number of pixels.
        const float oneLine = layouter.Layout(c.text, c.font, 20).width;
        TextLayoutOptions o;
        o.wrapWidth = oneLine * 0.6f;  // the first line ends after its second word's space
        TextLayoutResult r = layouter.Layout(c.text, c.font, 20, o);
        ASSERT_GE(r.lines.size(), 2u) << c.what;
        const LayoutLine& line = r.lines[0];
        // The checks at the end of the loop choose a side by this direction, so it has to be right
        // first.
        ASSERT_EQ(line.rightToLeft, c.rightToLeft) << c.what;
        std::string first = r.LineText(0);
        ASSERT_EQ(first.back(), ' ') << c.what;
        const uint32_t trail = static_cast<uint32_t>(line.end - 1);  // the trailing space
        // Starts above any real position, so the first visible glyph replaces it.
        float visibleMin = 1e9f, spaceX = 0;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const LayoutGlyph& lg = r.glyphs[g];
            if (lg.cluster == trail)
                spaceX = lg.x;
            else
                visibleMin = std::min(visibleMin, lg.x);
        }
        EXPECT_NEAR(visibleMin, line.x, 0.5f) << c.what << ": the visible text starts at the line's left edge";
        if (c.rightToLeft)
            EXPECT_LT(spaceX, line.x) << c.what << ": the space is left of the text";
        else
            EXPECT_GE(spaceX, line.x + line.width - 0.5f) << c.what << ": the space is right of the text";
    }
}
