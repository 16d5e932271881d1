/*
 * Checks how colours are read from and written to HTML text, blended, and converted between gamma
 * and linear space. Expected parse results are written as bytes and divided by 255 before they are
 * compared within 1e-6.
 */
#include <gtest/gtest.h>

#include "engine/render/Color.h"

using engine::Color;

namespace {
void ExpectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-6f);
    EXPECT_NEAR(c.g, g, 1e-6f);
    EXPECT_NEAR(c.b, b, 1e-6f);
    EXPECT_NEAR(c.a, a, 1e-6f);
}
}  // namespace

// Short forms double each digit, so #f80 means FF 88 00, which is 255, 136, 0. Without alpha
// digits the alpha is 255, and names match in any letter case.
TEST(ColorTest, HtmlTextsParseToTheirChannels) {
    struct Case {
        const char* text;
        int r, g, b, a;
    } cases[] = {
        {"#FF8000", 255, 128, 0, 255}, {"#ff800080", 255, 128, 0, 128}, {"#f80", 255, 136, 0, 255},
        {"#f808", 255, 136, 0, 136},   {"red", 255, 0, 0, 255},         {"Cyan", 0, 255, 255, 255},
        {"DARKBLUE", 0, 0, 160, 255},  {"lightblue", 173, 216, 230, 255}, {"grey", 128, 128, 128, 255},
        {"gray", 128, 128, 128, 255},  {"orange", 255, 165, 0, 255},    {"brown", 165, 42, 42, 255},
        {"lime", 0, 255, 0, 255},      {"green", 0, 128, 0, 255},       {"magenta", 255, 0, 255, 255},
        {"silver", 192, 192, 192, 255}, {"navy", 0, 0, 128, 255},       {"teal", 0, 128, 128, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color out;
        ASSERT_TRUE(Color::TryParseHtmlString(c.text, out));
        ExpectColor(out, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

// The output starts with four distinct values, so even one channel written before the parse fails
// would show. Hex digits need the leading #, and only 3, 4, 6 or 8 of them form a colour.
TEST(ColorTest, UnparsableTextsLeaveTheColourAlone) {
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "reddish", "#FF 000", "ab"}) {
        SCOPED_TRACE(text);
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(Color::TryParseHtmlString(text, out));
        ExpectColor(out, 0.1f, 0.2f, 0.3f, 0.4f);
    }
}

TEST(ColorTest, HexTextRoundTripsAndLerpClamps) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtmlString("#1A2B3C4D", c));
    EXPECT_EQ(c.ToHtmlStringRGBA(), "1A2B3C4D");
    EXPECT_EQ(c.ToHtmlStringRGB(), "1A2B3C");
    Color mid = Color::Lerp(Color::Black(), Color::White(), 0.25f);
    ExpectColor(mid, 0.25f, 0.25f, 0.25f, 1.0f);
    ExpectColor(Color::Lerp(Color::Black(), Color::White(), 2.0f), 1, 1, 1, 1);
    // Unclamped, a factor of -1 gives 0 + (1 - 0) * -1 = -1 in each colour channel. Alpha is 1 at
    // both ends and so stays 1.
    ExpectColor(Color::LerpUnclamped(Color::Black(), Color::White(), -1.0f), -1, -1, -1, 1);
}

TEST(ColorTest, GammaAndLinearAreInverseAndKeepAlpha) {
    Color g{0.5f, 0.02f, 1.0f, 0.3f};
    Color lin = g.GammaToLinear();
    EXPECT_NEAR(lin.r, 0.21404f, 1e-4f);       // sRGB curve
    EXPECT_NEAR(lin.g, 0.02f / 12.92f, 1e-6f);  // the straight part near black
    EXPECT_FLOAT_EQ(lin.a, 0.3f);
    Color back = lin.LinearToGamma();
    ExpectColor(back, 0.5f, 0.02f, 1.0f, 0.3f);
}
