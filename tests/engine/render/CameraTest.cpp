/*
 * Checks the camera's mapping between world and screen, the choice and order of cameras, and the
 * fog and sky settings. Screen points are in pixels from the bottom left, with the distance along
 * the view axis as z, and the expected numbers rest on a 600 x 1000 screen. The render settings
 * are static, so values set in a test carry on from step to step until they are reset.
 */
#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

using namespace engine;

using CameraTest = RenderTest;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], eps) << "axis " << i;
}
}  // namespace

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    GameObject* o = GameObject::Create("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // Half the height is 5.12 / 0.6, about 8.53; times the aspect of 0.6 that gives back a half
    // width of 5.12.
    cam->SetOrthographicSize(5.12f / (600.0f / 1000.0f));  // the width-fitting size of a 600 x 1000 screen
    o->GetTransform().SetPosition({0, 3, -10});
    EXPECT_EQ(cam->PixelWidth(), 600);
    EXPECT_EQ(cam->PixelHeight(), 1000);
    // The right edge of the view is 5.12 world units right of the camera: the visible width is 10.24.
    ExpectNear(cam->WorldToScreenPoint({5.12f, 3, 0}), {600, 500, 10});
    // The view's top left corner: y grows upwards to 1000, and z is 10 because the camera stands
    // at -10.
    ExpectNear(cam->WorldToScreenPoint({-5.12f, 3 + cam->OrthographicSize(), 0}), {0, 1000, 10});
    // The screen's centre at depth 4 lies 4 units ahead of the camera, at z = -10 + 4.
    ExpectNear(cam->ScreenToWorldPoint({300, 500, 4}), {0, 3, -6});
}

TEST_F(CameraTest, WorldAndScreenRoundTripForBothProjections) {
    GameObject* o = GameObject::Create("Cam");
    auto* cam = o->AddComponent<Camera>();
    o->GetTransform().SetPosition({1, 2, -8});
    o->GetTransform().SetEulerAngles({20, -30, 5});
    const glm::vec3 points[] = {{0, 0, 0}, {2, -1, 3}, {-1.5f, 4, 1}};
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->SetOrthographic(ortho);
        for (const glm::vec3& p : points) {
            glm::vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0.0f);  // in front
            // The depth in s.z has to be passed back in, since a pixel alone stands for a whole
            // line of points.
            ExpectNear(cam->ScreenToWorldPoint(s), p);
        }
        // The centre of the screen lies straight ahead.
        glm::vec3 ahead = o->GetTransform().Position() + o->GetTransform().Forward() * 7.0f;
        ExpectNear(cam->WorldToScreenPoint(ahead), {300, 500, 7});
    }
    glm::vec3 origin, dir;
    // The loop leaves the camera orthographic, so perspective is set again before the ray is
    // tested.
    cam->SetOrthographic(false);
    cam->ScreenPointToRay({300, 500}, origin, dir);
    ExpectNear(dir, o->GetTransform().Forward());
}

TEST_F(CameraTest, RenderTargetsSetThePixelSizeAndTheMainCameraIsTagged) {
    GameObject* a = GameObject::Create("A");
    auto* other = a->AddComponent<Camera>();
    // The camera created first gets the higher depth, so creation order alone would fail the
    // sorting check below.
    other->SetDepth(5);
    GameObject* m = GameObject::Create("Main Camera");
    m->SetTag("MainCamera");
    auto* main = m->AddComponent<Camera>();
    main->SetDepth(-1);
    EXPECT_EQ(Camera::Main(), main);
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], main);  // lower depth draws first

    auto target = std::make_shared<RenderTexture>("Preview", 256, 128);
    other->SetTargetTexture(target);
    EXPECT_EQ(other->PixelWidth(), 256);
    EXPECT_FLOAT_EQ(other->Aspect(), 2.0f);
    // The rectangle is in fractions of the target: half of 256 is 128 pixels.
    other->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(other->PixelWidth(), 128);
    m->SetActive(false);
    // The other camera is still active but has no tag, so it doesn't stand in as the main one.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, LinearFogFadesBetweenItsDistances) {
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(1000), 1.0f);  // off: no fog at any distance
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(30);
    RenderSettings::SetFogColor({0, 0, 1, 1});
    struct Case {
        float distance, factor;
    } cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {25, 0.25f}, {30, 0}, {100, 0}};
    // The factor is the share of its own colour an object keeps: at 25 it is (30 - 25) / (30 - 10)
    // = 0.25, held to 0..1 outside the range.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(RenderSettings::FogFactor(c.distance), c.factor) << c.distance;
    Color seen = RenderSettings::ApplyFog({1, 0, 0, 0.5f}, 20);
    EXPECT_FLOAT_EQ(seen.r, 0.5f);
    EXPECT_FLOAT_EQ(seen.b, 0.5f);
    // Alpha stays the object's own; mixed with the fog's alpha of 1 it would be 0.75.
    EXPECT_FLOAT_EQ(seen.a, 0.5f);
    // Start at the end: a wall of fog at the end distance.
    RenderSettings::SetFogStartDistance(30);
    // With start equal to end the linear formula would divide by zero, so this case has to come
    // out as a hard step.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(29), 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(30), 0.0f);

    unsigned v = RenderSettings::Version();
    RenderSettings::SetHaloStrength(0.2f);
    auto sky = std::make_shared<Material>("Custom/Sky", "Sky");
    RenderSettings::SetSkybox(sky);
    EXPECT_GT(RenderSettings::Version(), v);
    EXPECT_FLOAT_EQ(RenderSettings::HaloStrength(), 0.2f);
    EXPECT_EQ(RenderSettings::Skybox()->GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}
