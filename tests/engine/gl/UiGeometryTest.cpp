// The triangles images draw: fills cover their share of the rectangle from the right place, sliced
// borders keep their size.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/backend/sdl/GlUiGeometry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

using engine::Image;
using engine::UiGeometry::Area;

namespace {

// Averages the triangles' centres weighted by area, so a shape cut into unequal triangles still
// gives its true middle. The absolute value makes the winding irrelevant, and an empty or
// zero-area list gives the origin instead of dividing by zero.
glm::vec2 Centroid(const std::vector<engine::UiVertex>& t) {
    glm::vec2 sum(0.0f);
    float total = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec2 p(t[i].position), q(t[i + 1].position), s(t[i + 2].position);
        float a = std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5f;
        sum += (p + q + s) / 3.0f * a;
        total += a;
    }
    return total > 0 ? sum / total : glm::vec2(0.0f);
}

class UiGeometryTest : public WorldTest {
protected:
    Image* MakeImage() { return engine::GameObject::Create("Image")->AddComponent<Image>(); }
    // Centred on the origin, so the sign of a centroid's coordinate tells which half of the
    // rectangle was filled. Its full area is 10000.
    const engine::UiRect rect{-50, -50, 100, 100};
};

}  // namespace

TEST_F(UiGeometryTest, FillsCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    // Amounts are picked so that the area can be worked out by hand: Radial360 at 0.125 sweeps 45
    // degrees, a triangle of 50 x 50 / 2 = 1250, which is 0.125 of 10000. A new radial case needs
    // an amount that also ends on an axis or a diagonal, or the area check won't hold. The last
    // two rows cover the full and the empty fill.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f},  {Image::FillMethod::Horizontal, 1, true, 0.7f},
        {Image::FillMethod::Vertical, 0, true, 0.25f},   {Image::FillMethod::Vertical, 1, false, 1.0f},
        {Image::FillMethod::Radial90, 0, true, 0.5f},    {Image::FillMethod::Radial90, 2, false, 0.5f},
        {Image::FillMethod::Radial180, 1, true, 0.5f},   {Image::FillMethod::Radial180, 3, false, 0.5f},
        {Image::FillMethod::Radial360, 0, true, 0.125f}, {Image::FillMethod::Radial360, 2, false, 0.625f},
        {Image::FillMethod::Radial360, 0, true, 1.0f},   {Image::FillMethod::Radial360, 1, true, 0.0f},
    };
    Image* image = MakeImage();
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        // A new list for each case, so triangles of an earlier one can't count towards the area.
        std::vector<engine::UiVertex> tris;
        engine::UiGeometry::ImageTriangles(tris, *image, rect, engine::Color::White());
        // A radial fill goes by angle, not area; on a square these amounts end on a diagonal or an axis,
        // where the two agree.
        EXPECT_NEAR(Area(tris), rect.width * rect.height * c.amount, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(UiGeometryTest, FillsStartWhereTheirOriginSays) {
    Image* image = MakeImage();
    image->SetType(Image::Type::Filled);
    std::vector<engine::UiVertex> tris;

    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    engine::UiGeometry::ImageTriangles(tris, *image, rect, engine::Color::White());
    // The right quarter spans x from 25 to 50, with its centre at 37.5; a fill from the left would
    // give -37.5.
    EXPECT_GT(Centroid(tris).x, 25.0f) << "filled from the right";
    // The picture is cut with it, not squeezed.
    float minU = 1;
    // The fill's left edge at x = 25 lies 75 of 100 units across, hence u = 0.75. A squeezed
    // picture would start again at 0.
    for (auto& v : tris) minU = std::min(minU, v.uv.x);
    EXPECT_NEAR(minU, 0.75f, 1e-4f);

    // A quarter clockwise from the bottom is the bottom-left quarter.
    tris.clear();
    // The amount of 0.25 set for the horizontal fill still applies here, which is where the area
    // of 2500 comes from.
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(0);
    image->SetFillClockwise(true);
    engine::UiGeometry::ImageTriangles(tris, *image, rect, engine::Color::White());
    glm::vec2 c = Centroid(tris);
    EXPECT_LT(c.x, 0.0f);
    EXPECT_LT(c.y, 0.0f);
    EXPECT_NEAR(Area(tris), 2500.0f, 1.0f);
}

TEST_F(UiGeometryTest, SlicedBordersKeepTheirSize) {
    auto texture = std::make_shared<engine::Texture>("Frame", 30, 30, std::vector<uint8_t>(30 * 30 * 4, 255));
    auto sprite = std::make_shared<engine::Sprite>("Frame", texture, engine::SpriteRect{0, 0, 30, 30});
    sprite->SetBorder({10, 10, 10, 10});
    Image* image = MakeImage();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    std::vector<engine::UiVertex> tris;
    engine::UiGeometry::ImageTriangles(tris, *image, rect, engine::Color::White());
    // Three by three cells of two triangles each. It asserts rather than expects, because the
    // lines after it index into the list.
    ASSERT_EQ(tris.size(), 9u * 6u);
    // The first cell is the lower-left corner: 10 x 10 units showing the texture's first third.
    EXPECT_NEAR(Area({tris.begin(), tris.begin() + 6}), 100.0f, 1e-3f);
    // Relies on the vertex order within a cell: the third vertex must lie on the cell's right
    // edge, where u is 10 / 30.
    EXPECT_NEAR(tris[2].uv.x, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(Area(tris), rect.width * rect.height, 1e-2f);
}

TEST_F(UiGeometryTest, TiledRepeatsTheSpriteAndCutsTheLastTiles) {
    auto texture = std::make_shared<engine::Texture>("Tile", 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255));
    Image* image = MakeImage();
    image->SetSprite(std::make_shared<engine::Sprite>("Tile", texture, engine::SpriteRect{0, 0, 40, 40}));
    image->SetType(Image::Type::Tiled);
    std::vector<engine::UiVertex> tris;
    engine::UiGeometry::ImageTriangles(tris, *image, rect, engine::Color::White());
    ASSERT_EQ(tris.size(), 9u * 6u);  // 100 / 40: two whole tiles and a half one each way
    EXPECT_NEAR(Area(tris), rect.width * rect.height, 1e-2f);
    float maxU = 0;
    // The last six vertices are the last cell's two triangles. That cell is 20 units wide for a 40
    // unit tile, so u stops at 0.5; a whole tile would reach 1.
    for (size_t i = tris.size() - 6; i < tris.size(); ++i) maxU = std::max(maxU, tris[i].uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f) << "the last tile shows half the picture";
}
