// One frame of a small scene drawn offscreen through the window backend and read back: what must show
// where (colours at projected points, the UI on top, text brighter than its background, fog over
// distant things), not a pixel-exact picture.
#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/backend/sdl/GlShaderCache.h"
#include "engine/render/ColorPacking.h"
#include "engine/gl/GlTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using gltest::Brightness;
using gltest::ExpectColor;
using gltest::GlRenderTest;
using gltest::Picture;

// Samples each kind of drawing at its own place, then two empty places, so that a picture filled
// with one colour or drawn upside down fails too.
TEST_F(GlRenderTest, WorldAndUiShowWhereTheyAre) {
    Box({0, 1, 0, 1}, {0, 0, 0});

    std::vector<uint8_t> blue(100 * 100 * 4);
    // The vector starts as zeros, so setting the third and fourth byte of each pixel gives opaque
    // blue.
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    auto texture = std::make_shared<engine::Texture>("Blue", 100, 100, std::move(blue));
    GameObject* spriteObj = GameObject::Create("Sprite");
    spriteObj->GetTransform().SetPosition({-2.0f, 3.0f, 0.0f});
    auto* sprite = spriteObj->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(std::make_shared<engine::Sprite>("Blue", texture, engine::SpriteRect{0, 0, 100, 100}));

    engine::Canvas* canvas = MakeCanvas();
    auto* red = Element<engine::Image>(canvas, {40, 40}, {160, 50});
    red->SetColor({1, 0, 0, 1});

    Picture pic = Render();
    ASSERT_EQ(pic.width, width);
    ASSERT_EQ(pic.height, height);
    // The camera looks from z = -10, so it sees the face of the unit box at z = -0.5. Projecting
    // the box's centre instead would name a point inside it.
    ExpectColor(pic.At(Screen({0, 0, -0.5f})), {0, 1, 0, 1}, 0.02f, "the box at its projected centre");
    ExpectColor(pic.At(Screen({-2.0f, 3.0f, 0.0f})), {0, 0, 1, 1}, 0.02f, "the sprite's picture");
    ExpectColor(pic.At({160, 50}), {1, 0, 0, 1}, 0.02f, "the UI image");
    // The image is 40 high around y = 50 and ends at y = 70, so this sample is 5 pixels above its
    // edge. A flipped y axis would also show up here.
    ExpectColor(pic.At({160, 75}), kBackground, 0.02f, "above the image");
    ExpectColor(pic.At({10, 10}), kBackground, 0.02f, "the camera's clear colour");
}

// Glyph shapes depend on the installed fonts, so the test counts lit pixels inside and outside the
// rectangle and compares no shapes.
TEST_F(GlRenderTest, TextPixelsAreBrighterThanTheBackground) {
    if (engine::FontLibrary::Shared().Chain("Default")->Empty()) GTEST_SKIP() << "no fonts installed";
    engine::Canvas* canvas = MakeCanvas();
    auto* text = Element<engine::Text>(canvas, {160, 50}, {100, 60});
    text->SetText("Hello");
    text->SetFontSize(32);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);

    Picture pic = Render();
    int bright = 0, outsideBright = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The element's rectangle in pixels: 160 x 50 around (100, 60) spans x 20 to 180 and y
            // 35 to 85. Change these bounds together with the element above.
            bool inside = x >= 20 && x < 180 && y >= 35 && y < 85;
            // The background's brightness is 0.2 / 3, about 0.07, and the text's is 1, so 0.5
            // separates them and leaves out the faint edges of glyphs.
            bool lit = Brightness(pic.At({x + 0.5f, y + 0.5f})) > 0.5f;
            (inside ? bright : outsideBright) += lit ? 1 : 0;
        }
    EXPECT_GT(bright, 100) << "the glyphs show inside the text's rectangle";
    EXPECT_EQ(outsideBright, 0) << "and nowhere else";
}

TEST_F(GlRenderTest, FogTintsFarObjectsMoreThanNearOnes) {
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogColor({1, 0, 0, 1});
    engine::RenderSettings::SetFogStartDistance(0);
    engine::RenderSettings::SetFogEndDistance(100);
    const Color green{0, 1, 0, 1};
    Box(green, {0, 0, 0});
    Box(green, {10, 0, 40}, 5.0f);

    Picture pic = Render();
    // The front faces sit 9.5 and 47.5 in front of the camera.
    Color nearPx = pic.At(Screen({0, 0, -0.5f}));
    // The far box is 5 wide around z = 40, so its front face is at 37.5, which is 47.5 from the
    // camera along its view.
    Color farPx = pic.At(Screen({10, 0, 37.5f}));
    ExpectColor(nearPx, engine::RenderSettings::ApplyFog(green, 9.5f), 0.03f, "near box");
    ExpectColor(farPx, engine::RenderSettings::ApplyFog(green, 47.5f), 0.03f, "far box");
    EXPECT_GT(farPx.r, nearPx.r + 0.3f);
}

// Two independent effects in one frame: a mask that cuts its child, and a group alpha that fades
// an image whose own colour stays opaque.
TEST_F(GlRenderTest, MasksClipAndCanvasGroupsFade) {
    engine::Canvas* canvas = MakeCanvas();
    auto* mask = Element<engine::RectMask2D>(canvas, {40, 40}, {50, 50});
    auto* clipped = GameObject::Create("Clipped", &mask->GetTransform());
    auto* rt = engine::RectTransform::Ensure(clipped);
    // Larger than its 40 x 40 mask, so that there is something to cut. The mask ends at y = 70,
    // and the sample at y = 85 lies where only the unclipped image would reach.
    rt->SetSizeDelta({100, 100});
    clipped->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});

    auto* faded = Element<engine::Image>(canvas, {40, 40}, {150, 200});
    faded->SetColor({1, 1, 1, 1});
    faded->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

    Picture pic = Render();
    ExpectColor(pic.At({50, 50}), {1, 0, 0, 1}, 0.02f, "inside the mask");
    ExpectColor(pic.At({50, 85}), kBackground, 0.02f, "the image outside its mask");
    // Halfway from (0, 0, 0.2) to white is (0.5, 0.5, 0.6). An image that ignored the group would
    // be pure white.
    Color half = Color::Lerp(kBackground, Color::White(), 0.5f);
    ExpectColor(pic.At({150, 200}), half, 0.03f, "half faded over the background");
}

// The image spans x 60 to 140 around 100, so the samples at 80 and 120 lie in the middle of each
// half, well away from the edge of the fill.
TEST_F(GlRenderTest, RadialFillDrawsItsShare) {
    engine::Canvas* canvas = MakeCanvas();
    auto* timer = Element<engine::Image>(canvas, {80, 80}, {100, 150});
    timer->SetColor({1, 1, 1, 1});
    timer->SetType(engine::Image::Type::Filled);
    timer->SetFillMethod(engine::Image::FillMethod::Radial360);
    timer->SetFillOrigin(0);  // from the bottom, clockwise: the left half first
    timer->SetFillAmount(0.5f);

    Picture pic = Render();
    EXPECT_GT(Brightness(pic.At({80, 150})), 0.9f) << "left half filled";
    ExpectColor(pic.At({120, 150}), kBackground, 0.02f, "right half empty");
}

// A picture drawn by one camera is used by the UI in the same frame, so the target has to be drawn
// before the canvas that shows it.
TEST_F(GlRenderTest, RawImageShowsWhatATargetCameraDrew) {
    // Only the preview camera sees the box's layer.
    GameObject* box = Box({0, 1, 0, 1}, {0, 0, 0}, 4.0f);
    box->SetLayer(8);
    // The two masks are complements of each other on layer 8: the screen camera draws everything
    // but the box, the preview camera nothing but the box. Green on the screen can then only come
    // through the target.
    camera->SetCullingMask(~(1 << 8));
    auto target = std::make_shared<engine::RenderTexture>("Preview", 64, 64);
    auto* preview = GameObject::Create("Preview Camera")->AddComponent<engine::Camera>();
    preview->GetTransform().SetPosition({0, 0, -10});
    preview->SetClearFlags(engine::CameraClearFlags::SolidColor);
    preview->SetBackgroundColor({1, 1, 0, 1});
    preview->SetCullingMask(1 << 8);
    preview->SetTargetTexture(target);

    engine::Canvas* canvas = MakeCanvas();
    auto* raw = Element<engine::RawImage>(canvas, {100, 100}, {100, 100});
    raw->SetTexture(target, "Preview");

    Picture pic = Render();
    EXPECT_TRUE(target->IsCreated());
    // This point projects to the middle of the window, (100, 150), right at the top edge of the
    // raw image, which covers y 50 to 150. A larger or higher image would cover the sample.
    ExpectColor(pic.At(Screen({0, 0, -2})), kBackground, 0.02f, "the screen camera does not see the box");
    ExpectColor(pic.At({100, 100}), {0, 1, 0, 1}, 0.02f, "the box in the middle of the picture");
    // The picture starts at (50, 50), so this is 5 pixels in from its corner, where the box does
    // not reach.
    ExpectColor(pic.At({55, 55}), {1, 1, 0, 1}, 0.02f, "the preview's own clear colour in its corner");
}

namespace {
// Draws a triangle over the lower-left half of its graphic's rectangle instead of the whole of it.
class HalfTriangle : public engine::Component, public engine::IMeshModifier {
public:
    // Assigning both lists drops the quad they held, where appending would draw the triangle over
    // it. The corners are in the rectangle's own space, and each vertex carries opaque blue, so
    // the image's colour does not show.
    void ModifiedMesh(engine::UiMeshData& out) override {
        engine::UiRect r = engine::RectTransform::Of(GetGameObject())->Rect();
        out.vertices = {{{r.x, r.y, 0}, {0, 0}, {0, 0, 1, 1}},
                        {{r.x + r.width, r.y, 0}, {1, 0}, {0, 0, 1, 1}},
                        {{r.x, r.y + r.height, 0}, {0, 1}, {0, 0, 1, 1}}};
        out.indices = {0, 1, 2};
    }
};
}  // namespace

// The rectangle spans x 50 to 150 and y 100 to 200, and the triangle keeps points whose offsets
// from its lower-left corner add up to less than 100. The first sample gives 20 + 20 = 40, inside;
// the second 80 + 80 = 160, outside.
TEST_F(GlRenderTest, MeshModifiersReplaceTheImageQuad) {
    engine::Canvas* canvas = MakeCanvas();
    auto* image = Element<engine::Image>(canvas, {100, 100}, {100, 150});
    image->GetGameObject()->AddComponent<HalfTriangle>();

    Picture pic = Render();
    ExpectColor(pic.At({70, 120}), {0, 0, 1, 1}, 0.02f, "inside the triangle, in the modifier's colour");
    ExpectColor(pic.At({130, 180}), kBackground, 0.02f, "the other half of the rectangle stays empty");
}

TEST_F(GlRenderTest, SkyFillsWhatNothingCovers) {
    auto sky = std::make_shared<engine::Material>("Custom/Sky");
    sky->SetColor("_TintColor", {0.5f, 0.25f, 0.0f, 1.0f});  // doubled by the shader
    engine::RenderSettings::SetSkybox(sky);
    // The fixture's camera clears to a solid colour, so the sky needs this switch as well as the
    // material in the settings.
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    Box({0, 1, 0, 1}, {0, 0, 0});

    Picture pic = Render();
    ExpectColor(pic.At({10, 10}), {1.0f, 0.5f, 0.0f, 1}, 0.02f, "the sky");
    ExpectColor(pic.At(Screen({0, 0, -0.5f})), {0, 1, 0, 1}, 0.02f, "the box in front of it");
}

// The pane covers x 0 to 2 and the box x -1 to 1, so one frame shows the pane over the box, the
// pane over the background, and the box alone.
TEST_F(GlRenderTest, TransparentQueuesBlendOverWhatIsBehind) {
    Box({0, 1, 0, 1}, {0, 0, 0}, 2.0f);
    // A red pane half covering the box, nearer to the camera.
    GameObject* pane = GameObject::Create("Pane");
    pane->GetTransform().SetPosition({1.0f, 0.0f, -3.0f});
    pane->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Quad(2.0f, 2.0f));
    auto glass = std::make_shared<engine::Material>("Custom/Unlit/Transparent");
    glass->SetColor("_Color", {1, 0, 0, 1});
    glass->SetFloat("_AlphaScale", 0.5f);
    pane->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(glass);

    Picture pic = Render();
    // Alpha 0.5 mixes equal parts of red and the green behind it. Were the pane drawn before the
    // box, or did it write over it unblended, green would not come out at one half.
    ExpectColor(pic.At(Screen({0.5f, 0, -3})), {0.5f, 0.5f, 0, 1}, 0.03f, "half red over the green box");
    // Seen past the pane at x = 1.8, the line of sight passes the box on its right, which leaves
    // the background: the mix is (0.5, 0, 0.1).
    ExpectColor(pic.At(Screen({1.8f, 0, -3})), Color::Lerp(kBackground, {1, 0, 0, 1}, 0.5f), 0.03f,
                "half red over the background");
    ExpectColor(pic.At(Screen({-0.7f, 0, -1})), {0, 1, 0, 1}, 0.02f, "the box beside the pane");
}

// Everything random or moving is switched off so that one particle stands still at the origin: no
// speed, no emission shape, no automatic emission, and a lifetime of 10 s that outlasts the single
// frame drawn.
TEST_F(GlRenderTest, AdditiveParticlesBrightenWhatIsBehind) {
    GameObject* obj = GameObject::Create("Sparks");
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    ps->Main().startSpeed = engine::MinMaxCurve(0.0f);
    ps->Main().startSize = engine::MinMaxCurve(3.0f);
    ps->Main().startLifetime = engine::MinMaxCurve(10.0f);
    ps->Main().startColor = engine::MinMaxGradient(Color{0.5f, 0.5f, 0.5f, 1.0f});
    ps->Emission().enabled = false;
    ps->Shape().enabled = false;
    ps->GetRenderer();
    ps->Emit(1);
    Box({0, 0, 0.5f, 1}, {0, 0, 5}, 6.0f);  // behind the spark

    Picture pic = Render();
    // 2 x colour (0.5) x tint (0.5) x white picture = 0.5 added to the box's half blue.
    ExpectColor(pic.At(Screen({0, 0, 0})), {0.5f, 0.5f, 1.0f, 1}, 0.03f, "the spark added over the box");
    // The box's front face is at z = 2 and reaches x = 3, while the spark, 3 wide, ends at x =
    // 1.5. This point is therefore on the box but clear of the spark.
    ExpectColor(pic.At(Screen({2.5f, 0, 2})), {0, 0, 0.5f, 1}, 0.02f, "the box beside the spark");
}

// The red box stands at the origin for both cameras, but only the side camera may draw it, so
// where red appears tells which camera drew and into which part of the window.
TEST_F(GlRenderTest, CamerasDrawByDepthIntoTheirViewports) {
    Box({0, 1, 0, 1}, {-2, 0, 0});
    GameObject* red = Box({1, 0, 0, 1}, {0, 0, 0}, 2.0f);
    red->SetLayer(9);
    camera->SetCullingMask(~(1 << 9));
    // Drawn after the main camera, over the right half, keeping its picture but not its depths.
    auto* side = GameObject::Create("Side Camera")->AddComponent<engine::Camera>();
    side->GetTransform().SetPosition({0, 0, -10});
    side->SetOrthographic(true);
    side->SetOrthographicSize(5);
    side->SetDepth(1);
    side->SetClearFlags(engine::CameraClearFlags::Depth);
    side->SetRect({0.5f, 0, 0.5f, 1});
    side->SetCullingMask(1 << 9);

    Picture pic = Render();
    glm::vec2 centre = glm::vec2(side->WorldToScreenPoint({0, 0, -1}));
    // The viewport is the right half, x 100 to 200, so a point on the camera's axis lands at 150
    // and not at the window's middle.
    EXPECT_NEAR(centre.x, 150.0f, 1.0f);
    ExpectColor(pic.At(centre), {1, 0, 0, 1}, 0.02f, "the side camera's box in the middle of its half");
    ExpectColor(pic.At(Screen({-2, 0, -0.5f})), {0, 1, 0, 1}, 0.02f, "the main camera's box");
    // Just left of the middle, where the red box would spread if the main camera drew it, and
    // outside the side camera's half.
    ExpectColor(pic.At({90, 150}), kBackground, 0.02f, "the main camera does not see the side camera's layer");
    // Inside the side camera's viewport but away from its box: 10 units of height on 300 pixels
    // make 30 pixels a unit, so the box ends at x = 180.
    ExpectColor(pic.At({190, 20}), kBackground, 0.02f, "a depth-only clear keeps the picture");
}

// Compiling needs the OpenGL context the fixture sets up, though nothing is drawn here. A shader
// that declares a main picture must also end up with a uniform for it.
TEST_F(GlRenderTest, EveryShaderOfTheAssetsBuilds) {
    std::vector<std::string> names = engine::ShaderLibrary::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto info = engine::ShaderLibrary::Find(name);
        auto program = engine::GlShaderCache::Build(name, info->source);
        ASSERT_TRUE(program) << name;
        if (!info->HasProperty("_MainTex")) continue;
        auto tex = std::find_if(program->material.begin(), program->material.end(),
                                [](const engine::GlUniform& u) { return u.name == "_MainTex"; });
        ASSERT_NE(tex, program->material.end()) << name;
        // A negative unit would mean the uniform was found but no picture can be bound to it.
        EXPECT_GE(tex->unit, 0) << name << ": a picture needs a texture unit";
    }
    // Capturing starts after the loop, so the message looked for below comes from the deliberately
    // broken source.
    engine::LogCapture log;
    EXPECT_FALSE(engine::GlShaderCache::Build("Broken", "#ifdef VERTEX\nvoid main() { nonsense; }\n#endif\n"));
    EXPECT_TRUE(log.ContainsSubstring("Shader Broken (vertex): "));
}

// The two colours are chosen to tell the halves apart: green comes only from the tint, blue only
// from the glow, and red is 0.2 from each. Swapped or dropped halves cannot give an even 0.4.
TEST_F(GlRenderTest, PlatformShaderUnpacksItsTwoVertexColours) {
    GameObject* obj = Box({1, 1, 1, 1}, {0, 0, 0}, 2.0f);
    auto* filter = obj->GetComponent<engine::MeshFilter>();
    // The picture tinted by the first colour, the second glowing on top.
    filter->GetMesh()->FillColors(engine::PackTwoColors({0.2f, 0.4f, 0.0f, 1}, {0.2f, 0.0f, 0.4f, 1}, 1.0f));
    obj->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Custom/Platform"));

    Picture pic = Render();
    ExpectColor(pic.At(Screen({0, 0, -1})), {0.4f, 0.4f, 0.4f, 1}, 0.02f, "tint plus glow");
}

// The canvas that must end on top is created first, so drawing in order of creation would show
// green at (50, 50) and fail.
TEST_F(GlRenderTest, CanvasesDrawByOrderAndGraphicsByHierarchy) {
    engine::Canvas* front = MakeCanvas();
    front->SetSortingOrder(1);
    Element<engine::Image>(front, {40, 40}, {50, 50})->SetColor({1, 0, 0, 1});
    engine::Canvas* back = MakeCanvas();
    Element<engine::Image>(back, {40, 40}, {50, 50})->SetColor({0, 1, 0, 1});
    // Within a canvas the later sibling covers the earlier one.
    Element<engine::Image>(back, {40, 40}, {150, 50})->SetColor({0, 1, 0, 1});
    // Same size and place as the green one before it, so only the order among siblings decides the
    // colour.
    Element<engine::Image>(back, {40, 40}, {150, 50})->SetColor({0, 0, 1, 1});

    Picture pic = Render();
    ExpectColor(pic.At({50, 50}), {1, 0, 0, 1}, 0.02f, "the higher sorting order on top");
    ExpectColor(pic.At({150, 50}), {0, 0, 1, 1}, 0.02f, "the later sibling on top");
}

// Render itself fails on any logged error, so a missing shader has to be reported as a warning.
// This outer capture must also keep receiving lines while Render's own capture is alive.
TEST_F(GlRenderTest, UnknownShadersStillShowTheirObject) {
    GameObject* obj = Box({1, 1, 1, 1}, {0, 0, 0}, 2.0f);
    auto odd = std::make_shared<engine::Material>("Custom/NotInTheFolder");
    obj->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(odd);
    engine::LogCapture log;
    Picture pic = Render();
    ExpectColor(pic.At(Screen({0, 0, -1})), {1, 1, 1, 1}, 0.02f, "drawn white, as its colour is not set");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Shader Custom/NotInTheFolder not found; drawn with the fallback"));
}

// Sizes here are world units, not pixels: the panel is 2 x 2 around (2, 1) and ends at y = 2. The
// sample at y = 2.5 is still within the 4 x 4 canvas, which draws nothing itself.
TEST_F(GlRenderTest, WorldSpaceCanvasesAreSeenThroughTheMainCamera) {
    auto* canvas = GameObject::Create("Sign")->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->GetTransform().SetPosition({2, 1, 0});
    engine::RectTransform::Of(canvas->GetGameObject())->SetSizeDelta({4, 4});
    canvas->UpdateCanvas();
    GameObject* obj = GameObject::Create("Panel", &canvas->GetTransform());
    engine::RectTransform::Ensure(obj)->SetSizeDelta({2, 2});
    obj->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});

    Picture pic = Render();
    ExpectColor(pic.At(Screen({2, 1, 0})), {1, 0, 0, 1}, 0.02f, "the panel where the camera sees it");
    ExpectColor(pic.At(Screen({2, 2.5f, 0})), kBackground, 0.02f, "above the panel");
}
