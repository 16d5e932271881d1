/*
 * Starts an offscreen platform and a camera for each test, gives helpers to fill the scene, and
 * turns one drawn frame into pixels that can be checked by colour. A test builds objects with Box,
 * MakeCanvas and Element, calls Render, then looks up points in the Picture, taking them from
 * Screen for world positions or writing them as pixels for the UI. The helpers use the platform
 * and camera made by SetUp, which skips the test where no OpenGL context can be had. A Picture
 * owns its bytes.
 */
#pragma once
// Drawing tests through the window backend offscreen: a 200 x 300 window, a camera at z = -10 looking
// along +z that clears to a dark blue, helpers for boxes and UI elements, and one frame read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/render/RenderTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace gltest {

using engine::Color;
using engine::GameObject;

// Four bytes a pixel, with the top row first, as the image was decoded.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // A pixel by screen point (origin bottom-left), as 0..1 colour.
    Color At(glm::vec2 p) const {
        int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        // Screen points count up from the bottom and rows down from the top: in a picture 300
        // high, y = 50 reads row 249. Points outside are pulled to the nearest edge pixel.
        int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
    }
};

// Alpha is not compared, as At reports 1 for every pixel. A tolerance of 0.02 allows about 5 of
// 255 levels.
inline void ExpectColor(const Color& got, const Color& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

inline float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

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
        // A skip here leaves out the test's body, but TearDown still runs, so the platform is
        // dropped first and its null pointer tells TearDown that there is nothing to shut down.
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
    // Undone in the reverse order of SetUp: the scene's objects go while the platform they were
    // drawn with still exists.
    void TearDown() override {
        engine::World::Instance().Reset();
        engine::SetCurrentPlatform(nullptr);
        if (platform) platform->Shutdown();
        platform.reset();
        RenderTest::TearDown();
    }

    // The visible face lies at position.z - size / 2, so a box of size 4 at the origin is sampled
    // at z = -2.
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
        // Both anchors in the parent's lower-left corner make positions on a screen canvas read as
        // window pixels: size 40 x 40 at (160, 50) covers x 140 to 180 and y 30 to 70.
        rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return obj->AddComponent<T>();
    }

    // One world frame, then the frame drawn and read back through a screenshot file.
    Picture Render() {
        Frames(1);
        engine::Canvas::ForceUpdateCanvases();
        // The process id and test name keep tests running side by side from overwriting each
        // other's file.
        auto path = std::filesystem::temp_directory_path() /
                    ("dravo_gl_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        Picture pic;
        // Begun after the world's frame, so only messages from drawing and saving count.
        engine::LogCapture log;
        // gtest's ASSERT macros need a function returning void, so failures here are recorded and
        // Render carries on.
        EXPECT_TRUE(platform->SaveScreenshot(path.string()));
        // Shaders that fail to build and driver errors are logged, and the picture is then not what it seems.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_FALSE(log.ContainsSubstring("OpenGL error"));
        auto tex = engine::DecodeImageFile(path.string(), "shot");
        // DRAVO_TEST_SHOTS=<folder> keeps the pictures for a look.
        if (const char* keep = std::getenv("DRAVO_TEST_SHOTS"); keep && *keep)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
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

    // Goes through the main camera; points seen by another camera need that camera's own
    // projection.
    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    std::unique_ptr<engine::IPlatform> platform;
    engine::Camera* camera = nullptr;
    int width = 0, height = 0;
};

}  // namespace gltest
