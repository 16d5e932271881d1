/*
 * Packs two colours into one float colour and unpacks them again, checking that byte values come
 * back exactly, that inputs are clamped and cut to bytes, and that the third argument ends up as
 * the packed alpha.
 */
#include <gtest/gtest.h>

#include "engine/render/ColorPacking.h"

using namespace engine;

TEST(ColorPackingTest, EveryPairOfBytesSurvivesAFloatChannel) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // Green and blue are opposite in the two colours, so an unpack that swapped the
            // colours would fail on pa.b and sa.g.
            Color p{a / 255.0f, 0, 1, 1}, s{b / 255.0f, 1, 0, 1};
            Color packed = PackTwoColors(p, s, 0.5f);
            Color pa, sa;
            UnpackTwoColors(packed, pa, sa);
            ASSERT_EQ(pa.r, a / 255.0f) << a << " " << b;
            ASSERT_EQ(sa.r, b / 255.0f) << a << " " << b;
            ASSERT_EQ(pa.b, 1.0f);
            ASSERT_EQ(sa.g, 1.0f);
            ASSERT_EQ(packed.a, 0.5f);
        }
}

TEST(ColorPackingTest, ChannelsAreQuantisedAndClamped) {
    Color packed = PackTwoColors({1, 1, 1, 1}, {1, 1, 1, 1}, 1);
    EXPECT_FLOAT_EQ(packed.r, 1.0f);  // 255 * 256 + 255 = 65535
    packed = PackTwoColors({0.2f, 2.0f, -1.0f, 1}, {0.1f, 0, 0, 1}, 0.25f);
    EXPECT_FLOAT_EQ(packed.r, (51 * 256 + 26) / 65535.0f);  // 0.2 * 255 + 0.5 = 51.5 -> 51; 0.1 -> 26
    // Green 2.0 clamps to 255 in the high byte and the second colour's 0 fills the low one, giving
    // 65280 / 65535.
    EXPECT_FLOAT_EQ(packed.g, 255 * 256 / 65535.0f);
    EXPECT_FLOAT_EQ(packed.b, 0.0f);
}
