/*
 * Covers packing textures into one atlas and merging several renderers into one, with or without
 * such an atlas. The packer returns the atlas, the scale it applied and one rectangle for each
 * input, in input order. The atlas combine then moves each piece's texture coordinates into its
 * rectangle. Both combines write their mesh and materials into the filter and renderer of a target
 * object. Solid-coloured textures let the tests tell from a single pixel which source landed in a
 * place.
 */
#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TexturePacker.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {
std::shared_ptr<Texture> Solid(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // The cast comes before the multiplications so that the whole product is computed in size_t
    // and not in int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    return std::make_shared<Texture>(name, w, h, std::move(px));
}
// RGBA of the atlas at a texture coordinate (origin bottom-left).
std::array<uint8_t, 4> At(const Texture& t, float u, float v) {
    // A coordinate of exactly 1 would give x = Width, one past the last column, so it is limited
    // to the last pixel. The same holds for y.
    int x = std::min(t.Width() - 1, static_cast<int>(u * t.Width()));
    int y = std::min(t.Height() - 1, static_cast<int>(v * t.Height()));
    // Rows are stored from the top while v grows upwards, hence the flip: in an atlas 1024 pixels
    // high, v = 0 reads row 1023.
    size_t o = (static_cast<size_t>(t.Height() - 1 - y) * t.Width() + x) * 4;
    return {t.Pixels()[o], t.Pixels()[o + 1], t.Pixels()[o + 2], t.Pixels()[o + 3]};
}
bool Overlap(const UvRect& a, const UvRect& b, float gap) {
    // Rectangles count as overlapping when they are closer than gap on both axes; a distance of
    // gap or more on one axis is enough to separate them.
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap && b.y < a.y + a.height + gap;
}
}  // namespace

TEST(TexturePackerTest, TexturesGetSeparateRectanglesWithTheirPixels) {
    auto red = Solid("red", 300, 200, 255, 0, 0), green = Solid("green", 500, 400, 0, 255, 0),
         blue = Solid("blue", 600, 100, 0, 0, 255);
    PackedAtlas atlas = PackTextures({red, green, blue, nullptr}, 10, 1024);
    ASSERT_NE(atlas.texture, nullptr);
    EXPECT_EQ(atlas.texture->Width(), 1024);
    EXPECT_EQ(atlas.scale, 1.0f);
    ASSERT_EQ(atlas.rects.size(), 4u);
    // The null texture keeps its place with an empty rectangle, so indices into rects still match
    // indices into the input.
    EXPECT_EQ(atlas.rects[3].width, 0.0f);
    const float px = 1.0f / 1024.0f;
    const uint8_t expect[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const int sizes[3][2] = {{300, 200}, {500, 400}, {600, 100}};
    for (int i = 0; i < 3; ++i) {
        const UvRect& r = atlas.rects[i];
        EXPECT_NEAR(r.width, sizes[i][0] * px, 1e-6f);
        EXPECT_NEAR(r.height, sizes[i][1] * px, 1e-6f);
        auto c = At(*atlas.texture, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        EXPECT_EQ(c[0], expect[i][0]);
        EXPECT_EQ(c[1], expect[i][1]);
        EXPECT_EQ(c[2], expect[i][2]);
        // The padding asked for is 10 pixels. Taking 1e-6 off the gap keeps rectangles exactly 10
        // pixels apart from failing through float rounding.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(Overlap(atlas.rects[i], atlas.rects[j], 10 * px - 1e-6f)) << i << " " << j;
    }
}

TEST(TexturePackerTest, TexturesTooBigForTheAtlasAreShrunk) {
    auto a = Solid("a", 1024, 1024, 10, 20, 30), b = Solid("b", 1024, 1024, 40, 50, 60);
    PackedAtlas atlas = PackTextures({a, b}, 10, 1024);
    EXPECT_FLOAT_EQ(atlas.scale, 0.25f);  // half would be 512 + 10 + 512, more than 1024
    // Rectangles are fractions of the atlas: 1024 * 0.25 = 256 pixels, and 256 / 1024 = 0.25.
    EXPECT_NEAR(atlas.rects[1].width, 0.25f, 1e-6f);
    // An offset of 0.1 lies well inside the 0.25-wide rectangle, so this reads b's red of 40 and
    // neither padding nor a's 10.
    auto c = At(*atlas.texture, atlas.rects[1].x + 0.1f, atlas.rects[1].y + 0.1f);
    EXPECT_EQ(c[0], 40);
}

using MeshCombineTest = RenderTest;

TEST_F(MeshCombineTest, CombiningMergesMeshesAndMaterialsAndParksTheSources) {
    auto matA = std::make_shared<Material>("Custom/Unlit/Color", "A");
    auto matB = std::make_shared<Material>("Custom/Unlit/Color", "B");
    std::vector<MeshRenderer*> renderers;
    std::vector<MeshFilter*> holders;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = GameObject::Create("Piece" + std::to_string(i));
        o->GetTransform().SetPosition({static_cast<float>(i) * 2, 0, 0});
        auto* f = o->AddComponent<MeshFilter>();
        f->SetSharedMesh(Primitives::Box());
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(i == 1 ? matB : matA);
        renderers.push_back(r);
        holders.push_back(f);
    }
    GameObject* target = GameObject::Create("Combined");
    // The target starts inactive, so the ActiveSelf check below proves that combining switched it
    // on.
    target->SetActive(false);
    // With the target away from the origin, vertices must be converted into its local space. Left
    // in world space they would show up 1 unit too far along x.
    target->GetTransform().SetPosition({1, 0, 0});
    auto* tf = target->AddComponent<MeshFilter>();
    auto* tr = target->AddComponent<MeshRenderer>();
    CombineMeshes(renderers, holders, *tf, *tr);

    EXPECT_TRUE(target->ActiveSelf());
    for (MeshFilter* h : holders) EXPECT_FALSE(h->GetGameObject()->ActiveSelf());
    ASSERT_NE(tf->SharedMesh(), nullptr);
    // Three boxes of 24 vertices each.
    EXPECT_EQ(tf->SharedMesh()->VertexCount(), 72);
    EXPECT_EQ(tf->SharedMesh()->SubMeshCount(), 1);
    // Each material is listed once, in order of first use, so the pieces' A, B, A become A, B.
    EXPECT_EQ(tr->SharedMaterials(), (std::vector<std::shared_ptr<Material>>{matA, matB}));
    Bounds world = tr->GetBounds();  // where the pieces were, whatever the target's own place
    EXPECT_NEAR(world.Min().x, -0.5f, 1e-5f);
    // The last piece stands at x = 4 and its box reaches 0.5 further.
    EXPECT_NEAR(world.Max().x, 4.5f, 1e-5f);
}

TEST_F(MeshCombineTest, AtlasCombineMovesTextureCoordinatesIntoEachRectangle) {
    std::vector<MeshRenderer*> renderers;
    std::vector<MeshFilter*> holders;
    auto sharedQuad = Primitives::Quad();
    for (int i = 0; i < 2; ++i) {
        GameObject* o = GameObject::Create("Tile" + std::to_string(i));
        auto* f = o->AddComponent<MeshFilter>();
        f->SetSharedMesh(sharedQuad);
        auto* r = o->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("Custom_/EnssionCutOut", "Tile");
        // The tiles are 64 and 128 pixels wide, so their rectangles differ in size as well as in
        // place.
        m->SetTexture("_MainTex", Solid("t", 64 * (i + 1), 64, 200, 0, 0));
        m->SetColor("_EmissionColor", {0, 1, 0, 1});
        r->SetSharedMaterial(m);
        renderers.push_back(r);
        holders.push_back(f);
    }
    GameObject* target = GameObject::Create("Combined");
    auto* tf = target->AddComponent<MeshFilter>();
    auto* tr = target->AddComponent<MeshRenderer>();
    std::vector<UvRect> rects = CombineMeshesWithAtlas(renderers, holders, *tf, *tr);
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_EQ(tr->MaterialCount(), 1);
    auto atlas = tr->SharedMaterial()->GetTexture("_MainTex");
    ASSERT_NE(atlas, nullptr);
    // Even two small tiles get an atlas 1024 pixels wide; it is not shrunk to fit them.
    EXPECT_EQ(atlas->Width(), 1024);
    EXPECT_EQ(tr->SharedMaterial()->GetColor("_EmissionColor"), (Color{0, 1, 0, 1}));  // the first material's values
    const auto& uv = tf->SharedMesh()->UV();
    ASSERT_EQ(uv.size(), 8u);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) {
            // Vertices follow the order of the sources, four to a quad, so entries 4 to 7 belong
            // to the second tile and must lie in rects[1].
            glm::vec2 t = uv[static_cast<size_t>(i * 4 + k)];
            EXPECT_GE(t.x, rects[i].x - 1e-6f);
            EXPECT_LE(t.x, rects[i].x + rects[i].width + 1e-6f);
            EXPECT_GE(t.y, rects[i].y - 1e-6f);
            EXPECT_LE(t.y, rects[i].y + rects[i].height + 1e-6f);
        }
    EXPECT_EQ(sharedQuad->UV()[2], glm::vec2(1, 1));  // the sources' shared mesh is left as it was
}
