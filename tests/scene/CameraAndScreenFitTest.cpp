/*
 * Checks that a camera eases along z after an actor, that cameras and panel scalers are fitted to
 * the screen size, and that texture offsets scroll with time. One fixture builds a camera with a
 * follower and an actor for each test; the other works with a faked screen size. The follow tests
 * move the actor, then run whole frames or call the follower with a chosen frame time, and read
 * the camera's z back. In the fit tests the screen size has to be set before the fitting component
 * is added, because the size is read at that moment.
 */
#include <optional>

#include <glm/glm.hpp>

#include "TestSupport.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiScreen.h"
#include "scene/AdaptUICamera.h"
#include "scene/CameraFollow.h"
#include "scene/MainCameraAdapt.h"
#include "scene/Move_UV.h"
#include "scene/SceneComponentTypes.h"

using dravo::CameraFollow;
using dravo::GameDataMgr;
using engine::GameObject;

namespace {

// The follower starts without a target, so each test chooses how it gets one: through the
// broadcast event or by calling the handler directly.
class CameraFollowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = GameObject::Create("GameCamera");
        // x and y are set away from the actor's later values, so a follower that moved them too
        // would be noticed.
        camera->GetTransform().SetPosition({-3, 4, 0});
        follow = camera->AddComponent<CameraFollow>();
        actor = GameObject::Create("Actor");
    }
    float CameraZ() const { return camera->GetTransform().Position().z; }
    GameObject* camera = nullptr;
    GameObject* actor = nullptr;
    CameraFollow* follow = nullptr;
};

class ScreenFitTest : public WorldTest {
protected:
    void TearDown() override {
        // The override is static and would outlive the test, so it is cleared here or the next
        // test would run on this one's screen size.
        engine::UiScreen::SetSizeOverride(std::nullopt);
        WorldTest::TearDown();
    }
};

}  // namespace

TEST_F(CameraFollowTest, TheCameraEasesTowardsTheActorAndStopsAtTheBand) {
    Frames(5);
    EXPECT_FLOAT_EQ(CameraZ(), 0.0f) << "nothing followed before the event";
    dravo::EventManager::OnSetCameraFollow.BroadCastEvent(actor);
    ASSERT_EQ(follow->FollowTarget, &actor->GetTransform());

    // The goal is the actor's z held within the band of 0.5 either side of zero: 3 becomes 0.5, -3
    // becomes -0.5, and 0.2 lies inside and stays 0.2.
    struct Case {
        float targetZ, goal;
    };
    // The camera is not put back between cases. The second therefore travels from 0.5 to -0.5 and
    // the third from -0.5 to 0.2, which covers both directions.
    for (const Case& c : {Case{3.0f, 0.5f}, Case{-3.0f, -0.5f}, Case{0.2f, 0.2f}}) {
        SCOPED_TRACE(c.targetZ);
        actor->GetTransform().SetPosition({7, 1, c.targetZ});
        float last = CameraZ();
        for (int i = 0; i < 480; ++i) {  // 8 s
            Frames(1);
            const float z = CameraZ();
            // Comparing with the previous frame's distance catches an overshoot or a swing that
            // the final check would miss. The 1e-6 leaves room for float rounding.
            EXPECT_LE(std::abs(z - c.goal), std::abs(last - c.goal) + 1e-6f) << "it only closes in";
            EXPECT_LE(std::abs(z), 0.5f + 1e-6f) << "never past the band";
            last = z;
        }
        EXPECT_NEAR(CameraZ(), c.goal, 1e-4f);
    }
    // The actor stood at x 7 and y 1 all along, so unchanged values here show that only z follows.
    EXPECT_EQ(camera->GetTransform().Position().x, -3.0f);
    EXPECT_EQ(camera->GetTransform().Position().y, 4.0f);
}

// The step is the gap times min(1, dt * speed). With a gap of 0.5, speed 2 and 0.1 s give 0.5 *
// 0.2 = 0.1, while 2 * 0.6 = 1.2 is capped at 1 and lands exactly on the goal. A frame time of
// zero moves nothing.
TEST_F(CameraFollowTest, OneFrameClosesFrameTimeTimesSpeedOfTheGapAtMostAllOfIt) {
    follow->OnSetCameraFollow(actor);
    actor->GetTransform().SetPosition({0, 0, 3});
    struct Case {
        float speed, dt, expectedZ;  // from z 0 towards the goal 0.5
    };
    for (const Case& c : {Case{2.0f, 0.1f, 0.1f}, Case{2.0f, 0.6f, 0.5f}, Case{4.0f, 0.3f, 0.5f},
                          Case{2.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.dt);
        // Each case needs the full gap of 0.5 again, since the expected values are worked out from
        // z 0.
        camera->GetTransform().SetPosition({-3, 4, 0});
        GameDataMgr::Instance()->OnChangeCameraFollowSpeed(c.speed);
        follow->Follow(c.dt);
        EXPECT_FLOAT_EQ(CameraZ(), c.expectedZ);
    }
    // The last case left the camera at z 0. With the band widened to 1.5 the actor's z of 3 is
    // still outside it, and the capped step covers the whole new gap.
    GameDataMgr::Instance()->OnChangeCameraFollowMaxZ(1.5f);
    GameDataMgr::Instance()->OnChangeCameraFollowSpeed(2.0f);
    follow->Follow(0.6f);
    EXPECT_FLOAT_EQ(CameraZ(), 1.5f) << "the band follows the tuning value";
}

TEST_F(CameraFollowTest, ANewActorReplacesTheTargetAndADisabledCameraHearsNothing) {
    GameObject* second = GameObject::Create("Actor2");
    dravo::EventManager::OnSetCameraFollow.BroadCastEvent(actor);
    dravo::EventManager::OnSetCameraFollow.BroadCastEvent(second);
    EXPECT_EQ(follow->FollowTarget, &second->GetTransform());
    // Disabling stops the follower from hearing the event but keeps the target it had, so the next
    // broadcast must leave the second actor in place.
    follow->SetEnabled(false);
    dravo::EventManager::OnSetCameraFollow.BroadCastEvent(actor);
    EXPECT_EQ(follow->FollowTarget, &second->GetTransform());
}

// The size is 5.12 * height / width. For 720 by 1600 that is 5.12 / 0.45, about 11.38, and for
// 1536 by 2048 about 6.83: the narrower the screen, the taller the view.
TEST_F(ScreenFitTest, TheGameCameraShowsTheSameWorldWidthOnEveryScreen) {
    struct Case {
        float w, h, size;
    };
    for (const Case& c : {Case{1080, 1920, 5.12f * 16.0f / 9.0f}, Case{1024, 2048, 10.24f}, Case{720, 1600, 5.12f / 0.45f},
                          Case{1536, 2048, 5.12f / 0.75f}}) {
        SCOPED_TRACE(c.w / c.h);
        engine::UiScreen::SetSizeOverride(glm::vec2(c.w, c.h));
        GameObject* o = GameObject::Create("GameCamera");
        // The camera is added before the fitter, which picks it up from the same object and sets
        // its size while being added; no frame is run before the checks.
        auto* cam = o->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        auto* fit = o->AddComponent<dravo::MainCameraAdapt>();
        EXPECT_EQ(fit->mainCamera, cam);
        EXPECT_NEAR(cam->OrthographicSize(), c.size, 1e-4f);
        // Half the visible width is the size times the aspect: always 5.12.
        EXPECT_NEAR(cam->OrthographicSize() * c.w / c.h, 5.12f, 1e-4f);
        EXPECT_FLOAT_EQ(fit->StandardW, 1024.0f);
        EXPECT_FLOAT_EQ(fit->StandardH, 2048.0f);
    }
    EXPECT_NEAR(dravo::MainCameraAdapt::SizeFor(1080, 1920), 9.1022f, 1e-3f);

    // Fitted once: a later change of screen size is not followed.
    engine::UiScreen::SetSizeOverride(glm::vec2(1080, 1920));
    GameObject* o = GameObject::Create("Once");
    auto* cam = o->AddComponent<engine::Camera>();
    o->AddComponent<dravo::MainCameraAdapt>();
    engine::UiScreen::SetSizeOverride(glm::vec2(1024, 2048));
    // These frames give the fitter a chance to react. If it refitted, the size would become 10.24
    // for the new 1:2 screen.
    Frames(3);
    EXPECT_NEAR(cam->OrthographicSize(), 9.1022f, 1e-3f);
}

TEST_F(ScreenFitTest, PanelCanvasesMatchTheWidthOnNarrowScreensAndTheHeightOtherwise) {
    // The component is created by its name below, which needs the scene types to be in the
    // registry first.
    dravo::RegisterSceneComponentTypes();
    struct Case {
        float w, h, match;
    };
    // 9:16 is wider than 1:2 (match height); 9:20 (0.45) is narrower (match width); 1:2 itself matches height.
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{900, 2000, 0.0f}, Case{1000, 2000, 1.0f}}) {
        SCOPED_TRACE(c.w / c.h);
        engine::UiScreen::SetSizeOverride(glm::vec2(c.w, c.h));
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<engine::Canvas>();
        auto* scaler = panel->AddComponent<engine::CanvasScaler>();
        // The starting resolution, mode and match value all differ from the expected results, so
        // each check proves that the fitter wrote that setting.
        scaler->SetReferenceResolution({800, 600});
        scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
        scaler->SetMatchWidthOrHeight(0.5f);
        // The panel framework adds it by name.
        ASSERT_NE(engine::ComponentRegistry::Create(*panel, "AdaptUICamera"), nullptr);
        EXPECT_NE(panel->GetComponent<dravo::AdaptUICamera>(), nullptr);
        EXPECT_EQ(scaler->MatchMode(), engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(1024, 2048));
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
    }

    // Without a canvas the scaler is left alone.
    GameObject* bare = GameObject::Create("NoCanvas");
    auto* scaler = bare->AddComponent<engine::CanvasScaler>();
    // 0.5 is neither of the two values the fitter chooses between, so finding it unchanged shows
    // that nothing was written.
    scaler->SetMatchWidthOrHeight(0.5f);
    bare->AddComponent<dravo::AdaptUICamera>();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.5f);
}

TEST_F(ScreenFitTest, TextureScrollMovesTheListedMaterialsWithTimeAndResetsThemWhenDestroyed) {
    GameObject* o = GameObject::Create("Belt");
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    auto* scroll = o->AddComponent<dravo::Move_UV>();
    scroll->uv_x_Speed = 0.5f;
    scroll->uv_y_Speed = -2.0f;
    // The test keeps its own shared pointers, so the offsets can still be read after the object is
    // destroyed.
    auto a = std::make_shared<engine::Material>("Custom/Unlit/Transparent");
    auto b = std::make_shared<engine::Material>("Custom/Unlit/Transparent");
    Frames(6);
    EXPECT_EQ(a->GetTextureOffset("_MainTex"), glm::vec2(0.0f)) << "not started until it is handed materials";

    // Handing over the list does two things: it replaces the renderer's materials, in the same
    // order, and it starts the scrolling.
    scroll->OnSetMaterialList({a, b});
    EXPECT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SharedMaterials()[1], b);
    Frames(6);
    // The offset is the engine's running time multiplied by the speed, not a sum built up since
    // the list arrived. At 0.2 s the offsets would be 0.1 and -0.4.
    const float t = engine::Time::TimeSinceStart();
    EXPECT_GT(t, 0.1f);
    for (const auto& m : {a, b}) {
        EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, t * 0.5f, 1e-5f);
        EXPECT_NEAR(m->GetTextureOffset("_MainTex").y, t * -2.0f, 1e-5f);
    }

    // Disabling clears the playing flag and enabling does not set it again, so the offset must
    // hold its last value.
    scroll->SetEnabled(false);
    EXPECT_FALSE(scroll->m_IsPlay);
    scroll->SetEnabled(true);
    const glm::vec2 held = a->GetTextureOffset("_MainTex");
    Frames(6);
    EXPECT_EQ(a->GetTextureOffset("_MainTex"), held) << "re-enabling does not start it again";

    // The materials are shared and outlive the component, so it has to put their offsets back to
    // zero when it goes.
    GameObject::DestroyImmediate(o);
    EXPECT_EQ(a->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    EXPECT_EQ(b->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
}
