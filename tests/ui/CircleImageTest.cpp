/*
 * Checks a circle image's generated mesh, its thickness limit and its touch area on one 200 x 200
 * avatar with the component attached. The tests set public fields such as fill, fillPercent and
 * thickness, then either ask for the mesh directly or run a frame, because the thickness limit is
 * observed after an update. Touches are sent through the event system, so they exercise the same
 * raycast path as real input. A sprite matters to two of the results: it supplies the texture
 * coordinates, and it narrows the touch area from the rectangle to the drawn shape.
 */
#include <cmath>
#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/CircleImage.h"

using dravo::Ostrand::CircleImage;

namespace {

class CircleImageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas", "UI");
        image = MakeImage("Avatar", canvas, {200, 200});  // centred at (512, 1024), radius 100
        circle = image->GetGameObject()->AddComponent<CircleImage>();
    }
    void GiveSprite(glm::vec4 uv = {0, 0, 1, 1}) {
        // A 1000 x 1000 texture whose rectangle covers the given texture coordinates.
        auto texture = std::make_shared<engine::Texture>("atlas", 1000, 1000, std::vector<uint8_t>(1000 * 1000 * 4));
        // Turns min and max coordinates into a pixel rectangle of position and size: {0.25, 0.5,
        // 0.75, 1} becomes x 250, y 500, width 500, height 500.
        engine::SpriteRect rect{uv.x * 1000, uv.y * 1000, (uv.z - uv.x) * 1000, (uv.w - uv.y) * 1000};
        image->SetSprite(std::make_shared<engine::Sprite>("Avatar", texture, rect));
    }
    // Whether a touch at this angle (degrees) and distance from the centre reaches the image.
    bool Touches(float degrees, float radius) const {
        float a = degrees * static_cast<float>(M_PI) / 180.0f;
        glm::vec2 p(512 + std::cos(a) * radius, 1024 + std::sin(a) * radius);
        return engine::EventSystem::RaycastTop(p) == image->GetGameObject();
    }

    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    CircleImage* circle = nullptr;
};

}  // namespace

TEST_F(CircleImageTest, MeshShapes) {
    struct Case {
        const char* name;
        bool fill;
        float fillPercent;
        size_t vertices, triangles, outer, inner;
        bool closed;
    };
    // The counts assume 30 segments. A full disc has a centre plus 30 rim vertices; half of it
    // keeps 15 rim vertices and has 14 triangles, since an open shape lacks the closing one. A
    // ring has two rims and two triangles per gap, so half a ring has 14 gaps and 28 triangles.
    const Case cases[] = {
        {"full disc", true, 1.0f, 31, 30, 30, 0, true},
        {"half disc", true, 0.5f, 16, 14, 15, 0, false},
        {"full ring", false, 1.0f, 60, 60, 30, 30, true},
        {"half ring", false, 0.5f, 30, 28, 15, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        circle->fill = c.fill;
        circle->fillPercent = c.fillPercent;
        circle->thickness = 20;
        // No frame runs between the field changes and this call, so GetMesh itself must reflect
        // them.
        const dravo::UIMesh& mesh = circle->GetMesh();
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        EXPECT_EQ(circle->outterVertices.size(), c.outer);
        EXPECT_EQ(circle->innerVertices.size(), c.inner);
        // The closing triangles are the only ones that reach back to the first rim vertex from the last.
        int last = c.fill ? static_cast<int>(c.outer) : static_cast<int>(2 * c.outer - 1);
        bool closes = false;
        for (size_t t = 0; t < mesh.TriangleCount(); ++t)
            if (mesh.indices[3 * t] == last && mesh.indices[3 * t + 2] == 1) closes = true;
        EXPECT_EQ(closes, c.closed);
        for (int i : mesh.indices) EXPECT_LT(static_cast<size_t>(i), mesh.vertices.size());
    }
    // Radii: outer from the width and pivot, inner thickness less.
    EXPECT_NEAR(glm::length(circle->outterVertices[3]), 100.0f, 1e-3);
    EXPECT_NEAR(glm::length(circle->innerVertices[3]), 80.0f, 1e-3);
    // The half ring is the last case, yet its vertices still stand 360 / 30 = 12 degrees apart: a
    // smaller fillPercent drops vertices and does not squeeze them. Vertex 1 is therefore at x =
    // 100 * cos(12°), about 97.8.
    EXPECT_NEAR(circle->outterVertices[1].x, 100.0f * std::cos(2 * M_PI / 30), 1e-3);
}

TEST_F(CircleImageTest, VerticesMapOntoTheSpriteAndTakeTheImageColour) {
    GiveSprite({0.25f, 0.5f, 0.75f, 1.0f});
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    const dravo::UIMesh& mesh = circle->GetMesh();
    const dravo::UIVertex& centre = mesh.vertices[0];
    EXPECT_NEAR(centre.uv0.x, 0.5f, 1e-5);
    EXPECT_NEAR(centre.uv0.y, 0.75f, 1e-5);
    const dravo::UIVertex& right = mesh.vertices[1];  // angle 0, radius 100
    EXPECT_NEAR(right.uv0.x, 0.75f, 1e-5);
    EXPECT_NEAR(right.uv0.y, 0.75f, 1e-5);
    // The half-strength green channel is rounded, not truncated: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(right.color, (dravo::Color32{255, 128, 0, 255}));

    // Without a sprite every texture coordinate is zero.
    image->SetSprite(nullptr);
    EXPECT_EQ(circle->GetMesh().vertices[1].uv0, glm::vec2(0.0f));
}

TEST_F(CircleImageTest, ThicknessIsKeptWithinHalfTheWidth) {
    circle->fill = false;
    circle->thickness = 500;
    Frames(1);
    EXPECT_FLOAT_EQ(circle->thickness, 100.0f);
    circle->thickness = -3;
    Frames(1);
    EXPECT_FLOAT_EQ(circle->thickness, 0.0f);
}

TEST_F(CircleImageTest, TouchesCountOnlyOnWhatIsDrawn) {
    // Without a sprite the whole rectangle catches touches.
    EXPECT_TRUE(Touches(45, 135));
    // The point at 45 degrees and distance 135 lies about 95.5 units out on both axes, inside the
    // rectangle's 100 but outside the radius, so it tells the two touch rules apart.
    GiveSprite();
    EXPECT_TRUE(Touches(0, 0));
    EXPECT_TRUE(Touches(45, 95));
    EXPECT_FALSE(Touches(45, 135)) << "a corner of the rectangle, outside the disc";

    circle->fill = false;
    circle->thickness = 20;
    EXPECT_FALSE(Touches(0, 0)) << "the ring's hole";
    EXPECT_FALSE(Touches(200, 60));
    EXPECT_TRUE(Touches(200, 90));
    EXPECT_FALSE(Touches(200, 110));

    // Half a ring: only the drawn band on the upper side.
    circle->fillPercent = 0.5f;
    // Fifteen vertices 12 degrees apart span 0 to 168 degrees, so 90 is on the band and 270 is
    // not.
    EXPECT_TRUE(Touches(90, 90));
    EXPECT_FALSE(Touches(270, 90));
    EXPECT_FALSE(Touches(90, 40));
}
