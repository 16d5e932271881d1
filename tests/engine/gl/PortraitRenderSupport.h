#pragma once
// Screens drawn offscreen on a portrait window of half the canvas (512 x 1024 for 1024 x 2048), with a
// main camera clearing to black, and the frame read back. DRAVO_TEST_SHOTS=<folder> keeps the pictures.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/gl/GlTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

class PortraitRenderTest : public RenderTest {
protected:
    static constexpr int kWidth = 512, kHeight = 1024;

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
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetGameObject()->SetTag("MainCamera");
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    void TearDown() override {
        engine::World::Instance().Reset();
        engine::SetCurrentPlatform(nullptr);
        if (platform) platform->Shutdown();
        platform.reset();
        RenderTest::TearDown();
    }
    // Two frames, then the picture; kept as <shotName>.png under DRAVO_TEST_SHOTS when that is set.
    gltest::Picture Render(const std::string& shotName) {
        Frames(2);
        engine::Canvas::ForceUpdateCanvases();
        auto path = std::filesystem::temp_directory_path() / ("dravo_portrait_" + std::to_string(::getpid()) + ".png");
        gltest::Picture pic;
        EXPECT_TRUE(platform->SaveScreenshot(path.string()));
        if (const char* keep = std::getenv("DRAVO_TEST_SHOTS"); keep && *keep)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (shotName + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        auto tex = engine::DecodeImageFile(path.string(), "shot");
        std::filesystem::remove(path);
        if (!tex) return pic;
        pic.width = tex->Width();
        pic.height = tex->Height();
        pic.rgba = tex->Pixels();
        return pic;
    }
    // A point of the 1024 x 2048 canvas, measured from its top-left corner, on the window.
    static glm::vec2 At(float x, float yFromTop) {
        const float s = static_cast<float>(kWidth) / 1024.0f;
        return {x * s, kHeight - yFromTop * s};
    }
    // Pixels of a canvas box (left, top, width, height from the canvas's top-left) brighter than a
    // level: where light text is drawn over a dark screen.
    static int BrightPixels(const gltest::Picture& pic, float left, float top, float w, float h, float level = 0.75f) {
        int n = 0;
        for (float y = top; y < top + h; y += 2)
            for (float x = left; x < left + w; x += 2)
                if (gltest::Brightness(pic.At(At(x, y))) > level) ++n;
        return n;
    }

    std::unique_ptr<engine::IPlatform> platform;
};
