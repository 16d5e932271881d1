#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

TEST(LetterboxTest, ThePortraitShapeIsCentredWithEvenBars) {
    struct Case {
        int w, h;
        engine::ViewRect want;
    };
    const Case cases[] = {
        {576, 1024, {0, 0, 576, 1024}},      // the game's own shape: no bars
        {1920, 1080, {656, 0, 607, 1080}},   // landscape: bars at the sides (656 and 657)
        {1152, 2048, {0, 0, 1152, 2048}},    // high-DPI drawable of the default window
        {576, 1400, {0, 188, 576, 1024}},    // taller: bars above and below
        {1, 1, {0, 0, 1, 1}},                // never empty, so nothing divides by zero
        {0, 0, {0, 0, 1, 1}},                // minimised
        {100000, 1, {49999, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::ViewRect r = engine::Letterbox(c.w, c.h, 9, 16);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
    }
    engine::ViewRect fill = engine::Letterbox(300, 200, 0, 0);
    EXPECT_EQ(fill.w, 300);
    EXPECT_EQ(fill.h, 200) << "no shape: the whole window";
}
