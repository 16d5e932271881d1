/*
 * Checks the atlas that draws glyphs into one shared alpha image and gives quads pointing into it.
 * A layouter supplies the placed glyphs, Quads draws those not yet held, and later calls reuse
 * them. The second test fills a small atlas until it grows and then runs out of room.
 */
#include <algorithm>
#include <numeric>

#include "TextTestSupport.h"
#include "engine/log/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// Adds up the alpha values inside the glyph's rectangle, so more ink gives a larger sum. Rows are
// atlas.Width() apart, not the glyph's own width.
int Coverage(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    int sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) sum += atlas.Alpha()[static_cast<size_t>(y) * atlas.Width() + x];
    return sum;
}

}  // namespace

TEST(GlyphAtlasTest, DrawsEachGlyphOnceAndQuadsPointAtIt) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    TextLayoutResult r = layouter.Layout("aaaa bbb", "EN", 24);
    GlyphAtlas atlas;
    std::vector<GlyphQuad> quads = atlas.Quads(r);
    EXPECT_EQ(quads.size(), 7u) << "the space has no pixels";
    EXPECT_EQ(atlas.GlyphCount(), 3u) << "a, b and the space, each once";
    uint64_t version = atlas.Version();
    std::vector<GlyphQuad> again = atlas.Quads(r);
    EXPECT_EQ(atlas.Version(), version) << "nothing drawn twice";
    EXPECT_EQ(atlas.GlyphCount(), 3u);

    for (size_t i = 0; i < quads.size(); ++i) {
        const GlyphQuad& q = quads[i];
        EXPECT_GT(q.x1, q.x0);
        EXPECT_GT(q.y1, q.y0);
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.u1, 1.0f);
        EXPECT_GE(q.v0, 0.0f);
        EXPECT_LE(q.v1, 1.0f);
        EXPECT_LT(q.y0, r.lines[0].baseline) << "letters stand on the baseline";
        EXPECT_FLOAT_EQ(q.u0, again[i].u0);
    }
    // Quads 0 to 3 are the a's and quad 4 is the first b.
    EXPECT_FLOAT_EQ(quads[0].u0, quads[3].u0) << "the four a's share one picture";
    EXPECT_NE(quads[0].u0, quads[4].u0);
    EXPECT_LT(quads[0].x0, quads[1].x0) << "pen advances";

    const AtlasGlyph* a = atlas.Glyph(*r.glyphs[0].face, r.glyphs[0].glyph, 24, false, false);
    ASSERT_TRUE(a);
    EXPECT_GT(Coverage(atlas, *a), 0) << "real pixels";
    // Only the bold flag differs from the call before, so any extra ink comes from the thickening
    // and not from another face.
    const AtlasGlyph* bold = atlas.Glyph(*r.glyphs[0].face, r.glyphs[0].glyph, 24, true, false);
    ASSERT_TRUE(bold);
    EXPECT_GT(Coverage(atlas, *bold), Coverage(atlas, *a)) << "thickened";

    std::shared_ptr<Texture> tex = atlas.ToTexture("glyphs");
    ASSERT_EQ(tex->Pixels().size(), static_cast<size_t>(atlas.Width() * atlas.Height() * 4));
    // Index of the pixel in the middle of the glyph; the texture has four bytes for it, white with
    // the atlas's alpha in the fourth.
    size_t at = (static_cast<size_t>(a->y) * atlas.Width() + a->x + a->width / 2 + static_cast<size_t>(a->height / 2) * atlas.Width());
    EXPECT_EQ(tex->Pixels()[at * 4 + 3], atlas.Alpha()[at]);
    EXPECT_EQ(tex->Pixels()[at * 4], 255);
}

TEST(GlyphAtlasTest, GrowsKeepingWhatItHoldsAndStopsAtItsLimit) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    TextLayouter layouter;
    // 128 wide, 32 high at first and at most 256 high.
    GlyphAtlas atlas(128, 32, 256);
    TextLayoutResult first = layouter.Layout("A", "EN", 28);
    atlas.Quads(first);
    const AtlasGlyph* a = atlas.Glyph(*first.glyphs[0].face, first.glyphs[0].glyph, 28, false, false);
    ASSERT_TRUE(a);
    // A copy, so that drawing more glyphs can't alter the rectangle compared later.
    AtlasGlyph before = *a;
    int coverage = Coverage(atlas, before);

    atlas.Quads(layouter.Layout("BCDEFGHIJKLMNOPQRSTUVWXYZ", "EN", 28));
    EXPECT_GT(atlas.Height(), 32);
    EXPECT_EQ(Coverage(atlas, before), coverage) << "glyphs drawn earlier stay where they were";

    LogCapture log;
    atlas.Quads(layouter.Layout("abcdefghijklmnopqrstuvwxyz0123456789", "EN", 60));
    EXPECT_LE(atlas.Height(), 256);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Glyph atlas is full; some glyphs are not drawn"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "said once";
}
