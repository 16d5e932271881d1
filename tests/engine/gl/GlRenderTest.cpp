// One frame of a small scene drawn offscreen through the window backend and read back: what must show
// where (colours at projected points, the UI on top, text brighter than its background, fog over
// distant things), not a pixel-exact picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/RenderTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // A pixel by screen point (origin bottom-left), as 0..1 colour.
    Color At(glm::vec2 p) const {
        int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
    }
};

void ExpectColor(const Color& got, const Color& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

class GlRenderTest : public RenderTest {
protected:
    static constexpr int kWidth = 200, kHeight = 300;
    const Color kBackground{0.0f, 0.0f, 0.2f, 1.0f};

    void SetUp() override {
        RenderTest::SetUp();
        platform = engine::CreateSdlPlatform();
        engine::PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        o.vsync = false;
        if (!platform->Init(o)) {
            platform.reset();
            GTEST_SKIP() << "no OpenGL 3.3 context here (SDL offscreen driver with Mesa needed)";
        }
        engine::SetCurrentPlatform(platform.get());
        width = platform->ScreenWidth();
        height = platform->ScreenHeight();
        camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetGameObject()->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kBackground);
    }
    void TearDown() override {
        engine::World::Instance().Reset();
        engine::SetCurrentPlatform(nullptr);
        if (platform) platform->Shutdown();
        platform.reset();
        RenderTest::TearDown();
    }

    GameObject* Box(const Color& color, glm::vec3 position, float size = 1.0f) {
        GameObject* obj = GameObject::Create("Box");
        obj->GetTransform().SetPosition(position);
        obj->GetTransform().SetLocalScale(glm::vec3(size));
        obj->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box());
        auto material = std::make_shared<engine::Material>("Custom/Unlit/Color");
        material->SetColor("_Color", color);
        obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return obj;
    }

    engine::Canvas* MakeCanvas() {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        canvas->UpdateCanvas();
        return canvas;
    }
    template <typename T>
    T* Element(engine::Component* parent, glm::vec2 size, glm::vec2 centre) {
        GameObject* obj = GameObject::Create("Element", &parent->GetTransform());
        auto* rt = engine::RectTransform::Ensure(obj);
        rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return obj->AddComponent<T>();
    }

    // One world frame, then the frame drawn and read back through a screenshot file.
    Picture Render() {
        Frames(1);
        engine::Canvas::ForceUpdateCanvases();
        auto path = std::filesystem::temp_directory_path() /
                    ("dravo_gl_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        Picture pic;
        EXPECT_TRUE(platform->SaveScreenshot(path.string()));
        auto tex = engine::DecodeImageFile(path.string(), "shot");
        std::filesystem::remove(path);
        if (!tex) {
            ADD_FAILURE() << "the screenshot cannot be read";
            return pic;
        }
        pic.width = tex->Width();
        pic.height = tex->Height();
        pic.rgba = tex->Pixels();
        return pic;
    }

    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    std::unique_ptr<engine::IPlatform> platform;
    engine::Camera* camera = nullptr;
    int width = 0, height = 0;
};

}  // namespace

TEST_F(GlRenderTest, WorldAndUiShowWhereTheyAre) {
    Box({0, 1, 0, 1}, {0, 0, 0});

    std::vector<uint8_t> blue(100 * 100 * 4);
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
    ExpectColor(pic.At(Screen({0, 0, -0.5f})), {0, 1, 0, 1}, 0.02f, "the box at its projected centre");
    ExpectColor(pic.At(Screen({-2.0f, 3.0f, 0.0f})), {0, 0, 1, 1}, 0.02f, "the sprite's picture");
    ExpectColor(pic.At({160, 50}), {1, 0, 0, 1}, 0.02f, "the UI image");
    ExpectColor(pic.At({160, 75}), kBackground, 0.02f, "above the image");
    ExpectColor(pic.At({10, 10}), kBackground, 0.02f, "the camera's clear colour");
}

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
            bool inside = x >= 20 && x < 180 && y >= 35 && y < 85;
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
    Color farPx = pic.At(Screen({10, 0, 37.5f}));
    ExpectColor(nearPx, engine::RenderSettings::ApplyFog(green, 9.5f), 0.03f, "near box");
    ExpectColor(farPx, engine::RenderSettings::ApplyFog(green, 47.5f), 0.03f, "far box");
    EXPECT_GT(farPx.r, nearPx.r + 0.3f);
}

TEST_F(GlRenderTest, MasksClipAndCanvasGroupsFade) {
    engine::Canvas* canvas = MakeCanvas();
    auto* mask = Element<engine::RectMask2D>(canvas, {40, 40}, {50, 50});
    auto* clipped = GameObject::Create("Clipped", &mask->GetTransform());
    auto* rt = engine::RectTransform::Ensure(clipped);
    rt->SetSizeDelta({100, 100});
    clipped->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});

    auto* faded = Element<engine::Image>(canvas, {40, 40}, {150, 200});
    faded->SetColor({1, 1, 1, 1});
    faded->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

    Picture pic = Render();
    ExpectColor(pic.At({50, 50}), {1, 0, 0, 1}, 0.02f, "inside the mask");
    ExpectColor(pic.At({50, 85}), kBackground, 0.02f, "the image outside its mask");
    Color half = Color::Lerp(kBackground, Color::White(), 0.5f);
    ExpectColor(pic.At({150, 200}), half, 0.03f, "half faded over the background");
}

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
