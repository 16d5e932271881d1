/*
 * Checks what the shaper makes of Latin, Arabic, Thai, Devanagari and CJK text: which face a run
 * gets, which glyphs come out and in what order. Some tests go through ShapeText, which takes a
 * font's chain, splits the text into items and shapes them into runs; others lay out a whole line
 * and compare glyph positions. A glyph's cluster is the index of the character it came from, and
 * the tests use it to find a letter again once glyphs have been joined, reordered or moved to
 * another face.
 */
#include <set>

#include "TextTestSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShaper.h"

using namespace engine;
using texttest::Library;

namespace {

// The items are kept beside the runs because some tests check the paragraph's direction and the
// face chosen for a character.
struct Shaped {
    ParagraphItems items;
    std::vector<ShapedRun> runs;
};

// Shapes the whole text as one piece at size 32 with a single style. Itemize must come first,
// since Shape works from the items it returns.
Shaped ShapeText(const std::u32string& text, const std::string& font) {
    auto chain = Library().Chain(font);
    TextShaper shaper(*chain, Library());
    Shaped s;
    s.items = shaper.Itemize(text, {});
    TextStyle style;
    style.size = 32;
    s.runs = shaper.Shape(s.items, 0, text.size(), {style});
    return s;
}

// Puts the runs' glyphs one after the other in the order the shaper returned them; glyphs within a
// right-to-left run are already in display order, last letter first.
std::vector<ShapedGlyph> AllGlyphs(const Shaped& s) {
    std::vector<ShapedGlyph> out;
    for (const ShapedRun& r : s.runs) out.insert(out.end(), r.glyphs.begin(), r.glyphs.end());
    return out;
}

}  // namespace

TEST(ShapingTest, LatinWidthGrowsWithTheTextAndScalesWithTheSize) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    float a = layouter.LineWidthEm("a", "EN"), ab = layouter.LineWidthEm("ab", "EN"),
          abc = layouter.LineWidthEm("abc", "EN");
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, ab);
    EXPECT_LT(ab, abc);
    EXPECT_LT(layouter.LineWidthEm("iiii", "EN"), layouter.LineWidthEm("WWWW", "EN")) << "real advances, not a fixed pitch";
    TextLayoutResult small = layouter.Layout("Hello", "EN", 10), big = layouter.Layout("Hello", "EN", 20);
    EXPECT_NEAR(big.width, 2 * small.width, 1e-3f);
    EXPECT_GT(big.height, small.height);
}

TEST(ShapingTest, ArabicJoinsAndRunsRightToLeft) {
    REQUIRE_FONT("NotoSansArabic-Regular.ttf");
    const std::u32string word = U"\u0645\u0631\u062D\u0628\u0627";  // a joining word of five letters
    Shaped joined = ShapeText(word, "AR");
    ASSERT_EQ(joined.runs.size(), 1u);
    EXPECT_TRUE(joined.runs[0].RightToLeft());
    EXPECT_EQ(joined.items.baseLevel, 1) << "the paragraph reads right to left";
    EXPECT_EQ(joined.runs[0].face->Family(), "Noto Sans Arabic");

    // Joined forms differ from the letters shaped alone.
    std::vector<ShapedGlyph> glyphs = AllGlyphs(joined);
    int differing = 0;
    for (const ShapedGlyph& g : glyphs) {
        std::vector<ShapedGlyph> alone = AllGlyphs(ShapeText(std::u32string(1, word[g.cluster]), "AR"));
        ASSERT_FALSE(alone.empty());
        // Fewer glyphs than letters means some were merged, which already proves joining, so the
        // letters' own glyphs need not differ.
        if (glyphs.size() < word.size() || alone[0].glyph != g.glyph) ++differing;
    }
    EXPECT_GT(differing, 0);
    // Visual order: the first letter is shaped last.
    ASSERT_GE(glyphs.size(), 2u);
    EXPECT_GT(glyphs.front().cluster, glyphs.back().cluster);
    EXPECT_EQ(glyphs.back().cluster, 0u);
}

TEST(ShapingTest, MixedDirectionsReorderForDisplay) {
    REQUIRE_FONT("NotoSansArabic-Regular.ttf");
    REQUIRE_FONT("NotoSans-Regular.ttf");
    // "abc" then an Arabic word then "xyz" in a left-to-right paragraph.
    const std::string text = "abc \u0645\u0631\u062D\u0628\u0627 xyz";
    TextLayouter layouter;
    TextLayoutResult r = layouter.Layout(text, "EN", 20);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.lines[0].rightToLeft);
    // Reports a missing cluster as a failure and goes on with 0, so the other checks still run.
    auto xOf = [&](uint32_t cluster) {
        for (const LayoutGlyph& g : r.glyphs)
            if (g.cluster == cluster) return g.x;
        ADD_FAILURE() << "no glyph for " << cluster;
        return 0.0f;
    };
    // Characters 0 to 2 are abc, 4 to 8 the Arabic word and 10 to 12 xyz, with spaces at 3 and 9.
    EXPECT_LT(xOf(0), xOf(4)) << "Latin before the Arabic word";
    EXPECT_GT(xOf(4), xOf(8)) << "the Arabic word's first letter is its rightmost";
    EXPECT_LT(xOf(8), xOf(10)) << "Latin after it";
    // The first four glyphs are abc and the space, so the fifth is Arabic whichever end of the
    // word comes first.
    EXPECT_EQ(r.glyphs[4].face->Family(), "Noto Sans Arabic") << "the Arabic run falls back to the Arabic face";

    // A right-to-left paragraph puts its first word at the right.
    TextLayoutResult rtl = layouter.Layout("\u0645\u0631\u062D\u0628\u0627 abc", "AR", 20);
    ASSERT_EQ(rtl.lines.size(), 1u);
    EXPECT_TRUE(rtl.lines[0].rightToLeft);
    float arabicX = 0, latinX = 0;
    for (const LayoutGlyph& g : rtl.glyphs) {
        if (g.cluster == 0) arabicX = g.x;
        // Five letters and a space come first, so the a is character 6.
        if (g.cluster == 6) latinX = g.x;
    }
    EXPECT_GT(arabicX, latinX);

    // Numbers inside right-to-left text still read left to right.
    TextLayoutResult num = layouter.Layout("\u0645\u0631\u062D\u0628\u0627 123", "AR", 20);
    float x1 = 0, x2 = 0, x3 = 0, xWord = 0;
    for (const LayoutGlyph& g : num.glyphs) {
        if (g.cluster == 0) xWord = g.x;
        // Characters 6, 7 and 8 are the digits 1, 2 and 3.
        if (g.cluster == 6) x1 = g.x;
        if (g.cluster == 7) x2 = g.x;
        if (g.cluster == 8) x3 = g.x;
    }
    EXPECT_LT(x1, x2);
    EXPECT_LT(x2, x3);
    EXPECT_GT(xWord, x3) << "the number follows the word, to its left";
}

TEST(ShapingTest, ThaiAndDevanagariMarksCombineIntoClusters) {
    struct Case {
        const char* font;
        const char* file;
        std::u32string text;
        const char* family;
    };
    const Case cases[] = {
        {"TH", "NotoSansThai-Regular.ttf", U"\u0E17\u0E35\u0E48", "Noto Sans Thai"},                // thi with tone mark
        {"HI", "NotoSansDevanagari-Regular.ttf", U"\u0915\u094D\u0937\u093F", "Noto Sans Devanagari"},  // kssi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        if (!texttest::HasFont(c.file)) continue;
        Shaped s = ShapeText(c.text, c.font);
        std::vector<ShapedGlyph> glyphs = AllGlyphs(s);
        // A set folds the glyphs' clusters together, so one element means no mark was split from
        // its base.
        std::set<uint32_t> clusters;
        for (const ShapedGlyph& g : glyphs) clusters.insert(g.cluster);
        EXPECT_EQ(clusters, std::set<uint32_t>{0}) << "one cluster: marks never stand apart";
        ASSERT_EQ(s.runs.size(), 1u);
        EXPECT_EQ(s.runs[0].face->Family(), c.family);
        // Glyph 0 is what a font gives for a character it lacks.
        for (const ShapedGlyph& g : glyphs) EXPECT_NE(g.glyph, 0u) << "no missing glyphs";
    }
    if (texttest::HasFont("NotoSansDevanagari-Regular.ttf")) {
        Shaped conj = ShapeText(U"\u0915\u094D\u0937\u093F", "HI");
        // Four characters go in: two consonants, the sign that joins them and a vowel sign.
        EXPECT_LT(AllGlyphs(conj).size(), 4u) << "the conjunct is one glyph";
        // The vowel sign i is drawn before the consonants it follows.
        Shaped ki = ShapeText(U"\u0915\u093F", "HI");
        std::vector<ShapedGlyph> g = AllGlyphs(ki);
        ASSERT_EQ(g.size(), 2u);
        Shaped k = ShapeText(U"\u0915", "HI");
        EXPECT_EQ(g[1].glyph, AllGlyphs(k)[0].glyph) << "the consonant comes second";
    }
}

TEST(ShapingTest, CjkFallsBackFromALatinPrimaryFont) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    Shaped s = ShapeText(U"Hi \u65E5\u672C\u8A9E!", "NotoSans-Regular.ttf");
    ASSERT_GE(s.runs.size(), 2u);
    EXPECT_EQ(s.runs.front().face->Family(), "Noto Sans");
    bool cjk = false;
    // Character 3 is the first Japanese one, after H, i and the space; the run that covers it
    // tells the face.
    for (const ShapedRun& r : s.runs)
        if (r.begin <= 3 && 3 < r.end) cjk = r.face->Family().find("CJK") != std::string::npos;
    EXPECT_TRUE(cjk);
    for (const ShapedGlyph& g : AllGlyphs(s)) EXPECT_NE(g.glyph, 0u) << "cluster " << g.cluster;
    EXPECT_EQ(s.items.faces[2], s.items.faces[1]) << "the space keeps the face before it";
}

TEST(ShapingTest, ACharacterNoChainFontHasComesFromAnyInstalledFace) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    const char32_t georgian = 0x10D0;
    auto chain = Library().Chain("EN");
    // A chain that already has the letter would never reach the search through installed fonts,
    // which is what this test is about.
    for (const auto& f : chain->regular)
        if (f->HasGlyph(georgian)) GTEST_SKIP() << "the chain itself has Georgian";
    if (!Library().FaceForCharacter(georgian)) GTEST_SKIP() << "no Georgian font installed";
    Shaped s = ShapeText(U"a\u10D0", "EN");
    // The two letters come from different faces, and a run has one face, so there are two runs.
    ASSERT_EQ(s.runs.size(), 2u);
    EXPECT_TRUE(s.runs[1].face->HasGlyph(georgian));
    EXPECT_NE(AllGlyphs(s).back().glyph, 0u);
    EXPECT_EQ(Library().FaceForCharacter(georgian), Library().FaceForCharacter(georgian)) << "found once";
}
