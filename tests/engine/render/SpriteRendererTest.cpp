/*
 * Checks the quad a sprite renderer builds against its sprite's rectangle, pivot, tint and
 * horizontal flip.
 */
#include "RenderTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

using SpriteRendererTest = RenderTest;

TEST_F(SpriteRendererTest, QuadFollowsSpriteRectPivotColourAndFlips) {
    auto tex = std::make_shared<Texture>("Atlas", 400, 200, std::vector<uint8_t>(400 * 200 * 4, 0));
    auto sprite = std::make_shared<Sprite>("Star", tex, SpriteRect{100, 0, 200, 100}, glm::vec2(0.5f, 0.0f));
    GameObject* o = GameObject::Create("Star");
    o->GetTransform().SetPosition({1, 1, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    EXPECT_EQ(s->RenderMesh(), nullptr);  // nothing to draw without a sprite
    s->SetSprite(sprite);
    EXPECT_EQ(s->Size(), glm::vec2(2.0f, 1.0f));  // 100 pixels a unit
    // The pivot lies at half the width and at the bottom edge, so a 2 x 1 quad at (1, 1) spans x 0
    // to 2 and y 1 to 2.
    Bounds b = s->GetBounds();
    EXPECT_NEAR(b.Min().x, 0.0f, 1e-6f);
    EXPECT_NEAR(b.Min().y, 1.0f, 1e-6f);  // pivot at the bottom
    EXPECT_NEAR(b.Max().y, 2.0f, 1e-6f);
    const Mesh* m = s->RenderMesh();
    ASSERT_NE(m, nullptr);
    // Pixels 100 to 300 of 400 give u 0.25 to 0.75, and 100 of 200 rows give v 0.5.
    EXPECT_EQ(m->UV()[0], glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(m->UV()[2], glm::vec2(0.75f, 0.5f));
    s->SetColor({1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(s->RenderMesh()->Colors()[3].a, 0.5f);
    s->SetFlipX(true);
    // The flip swaps the u ends and leaves v alone.
    EXPECT_EQ(s->RenderMesh()->UV()[0], glm::vec2(0.75f, 0.0f));
    EXPECT_EQ(s->SharedMaterial()->ShaderName(), "Sprites/Default");
    EXPECT_TRUE(s->AlwaysTransparent());
}
