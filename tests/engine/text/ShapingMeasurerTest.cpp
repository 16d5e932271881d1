/*
 * Checks that UI texts are measured with the same shaping they are drawn with. The fixture puts a
 * ShapingTextMeasurer into Text, which then serves preferred sizes, best fit and wrapping, and the
 * tests compare those answers with what a TextLayouter lays out. The measurer is shared static
 * state, so it has to be in place before a text is measured and taken out afterwards. A separate
 * test without the fixture covers a library that has no fonts, and the last one follows the layout
 * into quads.
 */
#include <memory>

#include "TextTestSupport.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/text/UiTextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Starts each test with an empty world and the shaping measurer, and undoes both afterwards.
// GoogleTest runs TearDown even when SetUp skips, so the cleanup must also work when no measurer
// was set.
class ShapingMeasurerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!texttest::HasFont("NotoSans-Regular.ttf")) GTEST_SKIP() << "NotoSans-Regular.ttf is not installed";
        World::Instance().Reset();
        Text::SetMeasurer(std::make_shared<ShapingTextMeasurer>());
    }
    void TearDown() override {
        Text::SetMeasurer(nullptr);
        World::Instance().Reset();
    }
    // Builds a label of the given size with font size 20 and no font set, so it uses the text's
    // own default. The rectangle has to exist before its size can be set, hence Ensure.
    Text* MakeText(const std::string& content, glm::vec2 size) {
        GameObject* obj = GameObject::Create("Label");
        RectTransform::Ensure(obj)->SetSizeDelta(size);
        Text* t = obj->AddComponent<Text>();
        t->SetText(content);
        t->SetFontSize(20);
        return t;
    }
};

}  // namespace

TEST_F(ShapingMeasurerTest, WiderStringsMeasureWiderThroughTheText) {
    Text* t = MakeText("Hi", {400, 100});
    float narrow = t->PreferredWidth();
    t->SetText("Hello, wide world");
    float wide = t->PreferredWidth();
    EXPECT_GT(narrow, 0.0f);
    EXPECT_GT(wide, narrow);
    t->SetText("iiiiiiii");
    float thin = t->PreferredWidth();
    t->SetText("WWWWWWWW");
    // Both strings have eight characters, so counting characters would give the same width for
    // each.
    EXPECT_GT(t->PreferredWidth(), 2 * thin) << "real advances, not half the size per character";
    TextLayouter layouter;
    EXPECT_NEAR(Text::Measurer().LineHeight("EN", 20), layouter.Layout("x", "EN", 20).lines[0].height, 1e-3f);
}

TEST_F(ShapingMeasurerTest, StylesAndMarkupAreMeasuredAsDrawn) {
    Text* t = MakeText("Champion", {400, 100});
    float regular = t->PreferredWidth();
    t->SetFontStyle(Text::FontStyle::Bold);
    float bold = t->PreferredWidth();
    EXPECT_GT(bold, regular) << "the bold face is wider";
    TextLayouter layouter;
    // The laid out width is the reference: a measurer that ignored the style would return the
    // narrower regular width.
    EXPECT_NEAR(bold, LayoutUiText(*t, layouter).width, 1e-3f);
    t->SetFontStyle(Text::FontStyle::Normal);
    float plainHeight = t->PreferredHeight();
    t->SetText("Champion <size=40>!</size>");
    EXPECT_GT(t->PreferredHeight(), plainHeight) << "a larger run makes its line taller";
    t->SetText("<b>Champion</b>");
    EXPECT_NEAR(t->PreferredWidth(), bold, 1e-3f);
}

TEST_F(ShapingMeasurerTest, BestFitShrinksLongerTextsWithRealMetrics) {
    Text* shortText = MakeText("Go", {200, 40});
    Text* longText = MakeText("Continue the adventure", {200, 40});
    for (Text* t : {shortText, longText}) {
        t->SetBestFit(true);
        t->SetBestFitMinSize(6);
        t->SetBestFitMaxSize(40);
        // Keeps the text on one line, so a long one has to shrink to fit the 200 pixels instead of
        // wrapping.
        t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    }
    EXPECT_GT(shortText->ResolvedFontSize(), longText->ResolvedFontSize());
    int size = longText->ResolvedFontSize();
    // The next size up must fail too, so the maximum of 40 is not what stopped it.
    EXPECT_LE(Text::Measurer().Width(longText->DisplayText(), "Default", size), 200.0f);
    EXPECT_GT(Text::Measurer().Width(longText->DisplayText(), "Default", size + 1), 200.0f)
        << "the largest size that fits";
}

TEST_F(ShapingMeasurerTest, AUiTextLaysOutAsDrawn) {
    Text* t = MakeText("<b>Score</b> <color=#00FF00>120</color>", {300, 60});
    t->SetAlignment(TextAnchor::MiddleCenter);
    TextLayouter layouter;
    TextLayoutResult r = LayoutUiText(*t, layouter);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.LineText(0), "Score 120");
    EXPECT_NEAR(r.lines[0].x, (300 - r.lines[0].width) / 2, 1e-3f);
    EXPECT_NEAR(r.lines[0].top, (60 - r.height) / 2, 1e-3f);
    // The last glyph is the 0 of 120, inside the green tag.
    EXPECT_FLOAT_EQ(r.glyphs.back().color.g, 1.0f);
    EXPECT_FLOAT_EQ(r.glyphs.back().color.r, 0.0f);
}

TEST_F(ShapingMeasurerTest, TheTextWrapsAsItIsDrawn) {
    if (!texttest::HasFont("NotoSansCJK-Regular.ttc")) GTEST_SKIP() << "NotoSansCJK-Regular.ttc is not installed";
    // Japanese has no spaces: the lines break between characters, not only inside an overlong word.
    Text* t = MakeText("Start \u97F3\u697D\u306B\u5408\u308F\u305B\u3066\u8DF3\u3073\u307E\u3059", {130, 400});
    t->SetFont("JP");
    TextBlock block = t->Layout();
    TextLayouter layouter;
    TextLayoutResult drawn = LayoutUiText(*t, layouter);
    ASSERT_EQ(block.lines.size(), drawn.lines.size());
    // rfind with position 0 is a test for a prefix.
    EXPECT_EQ(block.lines[0].rfind("Start \u97F3", 0), 0u) << "the first line is filled, not cut at the space";
    EXPECT_GT(block.lines.size(), 1u);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        // A drawn line keeps the space it was broken after, while the block's line has it removed,
        // so it is trimmed before the two are compared.
        std::string line = drawn.LineText(i);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_EQ(block.lines[i], line);
        EXPECT_LE(Text::Measurer().Width(block.lines[i], "JP", 20), 130.0f + 1e-3f);
    }
    EXPECT_NEAR(block.height, drawn.height, 1e-3f);
    t->SetFontSize(0);
    EXPECT_EQ(t->PreferredWidth(), 0.0f);
}

TEST(ShapingMeasurerFallbackTest, WithoutAnyFontTextsStillGetRoom) {
    // No folders and no system fonts: the library has nothing to find.
    FontLibrary none(std::vector<std::string>{}, false);
    LogCapture log;
    ShapingTextMeasurer m(none);
    SimpleTextMeasurer simple;
    EXPECT_FLOAT_EQ(m.Width("abcd", "EN", 10), simple.Width("abcd", "EN", 10));
    EXPECT_FLOAT_EQ(m.LineHeight("EN", 10), simple.LineHeight("EN", 10));
    TextRun run;
    run.text = "aa bb";
    EXPECT_EQ(m.Layout({run}, "EN", 10, false, false, 12, 1).lines.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No font for \"EN\"; its texts show nothing"));
    TextLayouter layouter(none);
    // One line remains even with nothing to draw, so code that reads lines[0] still works.
    TextLayoutResult r = layouter.Layout("abc", "EN", 10);
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_EQ(r.lines.size(), 1u);
}

TEST_F(ShapingMeasurerTest, QuadsSitInTheTextsOwnRectangle) {
    Text* t = MakeText("Top", {200, 100});  // pivot in the middle: the rectangle spans -100..100, -50..50
    t->SetAlignment(TextAnchor::UpperLeft);
    TextLayouter layouter;
    GlyphAtlas atlas;
    std::vector<GlyphQuad> quads = UiTextQuads(*t, layouter, atlas);
    ASSERT_EQ(quads.size(), 3u);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.y0, q.y1) << "y up: the top edge is the higher";
        EXPECT_LE(q.y0, 50.0f);
        EXPECT_GT(q.y1, 0.0f) << "the first line sits in the upper half";
        EXPECT_GE(q.x0, -100.0f);
    }
    // The left edge is at -100, so this allows ten pixels before the T begins.
    EXPECT_LT(quads[0].x0, -90.0f) << "at the left edge";
    t->SetAlignment(TextAnchor::LowerRight);
    quads = UiTextQuads(*t, layouter, atlas);
    // y1 is the lower edge of the p, and below zero means the lower half.
    EXPECT_LT(quads.back().y1, 0.0f);
    EXPECT_GE(quads.back().y1, -50.0f - 10.0f) << "near the bottom, descenders aside";
    EXPECT_GT(quads.back().x1, 90.0f);
}
