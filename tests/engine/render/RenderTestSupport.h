#pragma once
// Render tests start from default render settings, the repository's shaders and a 600 x 1000 screen.
#include "AssetTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

class RenderTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::RenderSettings::Reset();
        engine::ShaderLibrary::Reset();
        engine::Camera::SetFallbackScreenSize(600, 1000);
        engine::RegisterRenderComponents();
    }
    void TearDown() override {
        engine::RenderSettings::Reset();
        engine::ShaderLibrary::Reset();
        AssetTest::TearDown();
    }
};
