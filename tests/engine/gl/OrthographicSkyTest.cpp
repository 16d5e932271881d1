// The sky seen by an orthographic camera, as the game's is: it must still cover the whole view, and a
// picture on it spans the screen from bottom to top.
#include "engine/gl/GlTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

using OrthographicSkyTest = gltest::GlRenderTest;

TEST_F(OrthographicSkyTest, TheSkyCoversAnOrthographicViewCornerToCorner) {
    auto sky = std::make_shared<engine::Material>("Custom/Sky");
    sky->SetColor("_TintColor", {0.5f, 0.25f, 0.0f, 1.0f});  // doubled by the shader
    // A picture bright at the top (its first row) and dark at the bottom.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) px.insert(px.end(), {static_cast<uint8_t>(y ? 0 : 255), 0, 0, 255});
    sky->SetTexture("_MainTex", std::make_shared<engine::Texture>("Ramp", 2, 2, px));
    engine::RenderSettings::SetSkybox(sky);
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->GetTransform().SetEulerAngles({40.0f, 90.0f, 0.0f});

    gltest::Picture pic = Render();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (glm::vec2 p : {glm::vec2{2, 2}, glm::vec2{w - 3, 2}, glm::vec2{2, h - 3}, glm::vec2{w - 3, h - 3}, glm::vec2{w / 2, h / 2}})
        EXPECT_GT(pic.At(p).r, kBackground.r + 0.05f) << "sky at " << p.x << ", " << p.y;
    EXPECT_LT(pic.At({w / 2, h * 0.1f}).r + 0.3f, pic.At({w / 2, h * 0.9f}).r) << "the picture runs up the screen";
}
