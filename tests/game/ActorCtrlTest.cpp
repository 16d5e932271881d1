/*
 * Runs the actor controller through whole flights, falls, skin changes and store previews in
 * simulated frames of 0.02 s. A test usually dresses an actor from the pool with Init, starts a
 * jump directly or by broadcasting an event, advances time with Steps, and then reads the
 * position, the controller's public fields and the events it sent. Pool counts show whether a
 * model was handed back. The data managers, events and the clock are shared state, so tests that
 * loop over cases end each round with OnDestroyObj before the next Init.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ActorTestSupport.h"
#include "core/AppPaths.h"
#include "core/PathConfig.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

using dravo::ActorCtrl;
using dravo::EventManager;

namespace {
// Collects what an event carries while the collector lives.
template <typename T>
struct Heard {
    explicit Heard(dravo::FEvent<T>& e)
        : sub(e.Subscribe(engine::Action<T>::FromLambda([this](T v) { values.push_back(v); }))) {}
    ~Heard() { sub->Release(); }
    std::vector<T> values;
    dravo::IReleasePtr sub;
};
struct Count {
    explicit Count(dravo::FEvent<>& e) : sub(e.Subscribe(engine::Action<>::FromLambda([this] { ++n; }))) {}
    ~Count() { sub->Release(); }
    int n = 0;
    dravo::IReleasePtr sub;
};
}  // namespace

TEST_F(ActorTest, SetUpCreatesTheActorOrLogsAMissingModel) {
    Heard<engine::GameObject*> follow(EventManager::OnSetCameraFollow);
    {
        // The log capture has its own scope, so the expected error is collected apart from the
        // successful start that follows.
        engine::LogCapture log;
        EXPECT_FALSE(Init(10005)) << "no model of 10005 is pooled";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有缓存角色。初始化失败"));
        EXPECT_FALSE(ctrl->HasActor());
        EXPECT_TRUE(follow.values.empty());
    }
    EXPECT_TRUE(Init(10001));
    ASSERT_TRUE(ctrl->HasActor());
    dravo::ActorEntity* actor = ctrl->CurPlayerEntity;
    EXPECT_EQ(actor->ActorId(), 10001);
    EXPECT_EQ(actor->GetGameObject()->GetTransform().GetParent(), &ctrl->GetGameObject()->GetTransform());
    EXPECT_NEAR(glm::length(ActorPos() - glm::vec3(0, 0.43f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(actor->State(), dravo::GlobalEnum::ActorState::Normal);
    ASSERT_NE(actor->m_Animator, nullptr);
    EXPECT_TRUE(actor->m_Animator->Enabled());
    auto* trail = actor->m_Effects->GetGameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->IsPlaying());
    EXPECT_EQ(follow.values, std::vector<engine::GameObject*>{actor->GetGameObject()});
    EXPECT_EQ(dravo::ITrackActor::Current, ctrl);
    EXPECT_EQ(dravo::IActorLocator::Current, ctrl);
    // Two models of this skin are pooled: one is out while the actor lives, and both are back
    // after OnDestroyObj. The actor pointer is still readable then because the model is pooled,
    // not destroyed.
    EXPECT_EQ(InPool("10001"), 1u);
    ctrl->OnDestroyObj();
    EXPECT_FALSE(ctrl->HasActor());
    EXPECT_EQ(InPool("10001"), 2u);
    EXPECT_EQ(actor->State(), dravo::GlobalEnum::ActorState::None);
}

TEST_F(ActorTest, FlightTimeAndGravityFollowTheNextPlatformsDistance) {
    // Time is distance / 4.5. Gravity is -9 / time², which keeps the apex at 1.125 for every
    // unclamped distance, and the launch speed is -gravity × time / 2. For 2.25: 0.5 s, -9 / 0.25
    // = -36, and 36 × 0.5 / 2 = 9. When gravity is held at -85 the time stays the same, so the
    // launch speed drops to about 4.72 and the hop gets lower.
    struct Case {
        float x;  // next platform's distance; negative: no next platform
        float time, gravity, launch;
    };
    // Road speed 4.5: 2.25 away flies 0.5 s; 0.5 away would need -729 and is held at -85; the song's end
    // flies as if 3 away.
    for (Case c : {Case{2.25f, 0.5f, -36.0f, 9.0f}, Case{0.5f, 0.5f / 4.5f, -85.0f, 85.0f * 0.5f / 4.5f / 2.0f},
                   Case{-1.0f, 3.0f / 4.5f, -20.25f, 6.75f}}) {
        ASSERT_TRUE(Init(10001));
        dravo::NoteEntityBase* next = c.x > 0 ? Platform(7, {c.x, 0, 0}) : nullptr;
        ctrl->RigiJump(Platform(6, {0, 0, 0}), next, false);
        EXPECT_TRUE(ctrl->m_IsJump);
        EXPECT_NEAR(ctrl->m_JumpTime, c.time, 1e-5f) << c.x;
        EXPECT_NEAR(ctrl->m_Gravity, c.gravity, 1e-3f) << c.x;
        EXPECT_NEAR(ctrl->vY, c.launch, 1e-3f) << c.x;
        EXPECT_EQ(ctrl->m_NextEntity, next);
        ctrl->OnDestroyObj();
    }
}

TEST_F(ActorTest, APlainJumpRisesToItsApexAndLandsOnTime) {
    ASSERT_TRUE(Init(10001));
    Heard<int> landed(EventManager::OncomputedJumpDis);
    // The jump is started through the event rather than by calling RigiJump, so this also covers
    // the controller's subscription.
    EventManager::OnJump.BroadCastEvent(Platform(6, {0, 0, 0}), Platform(7, {2.25f, 0, 0}), false);
    ASSERT_TRUE(ctrl->m_IsJump);
    const float y0 = ActorPos().y;
    clock.playing = false;
    Steps(5);
    EXPECT_EQ(ctrl->m_time, 0.0f) << "nothing moves while the run is paused";
    clock.playing = true;
    float top = y0;
    // The apex at 0.25 s falls between two frames. At 0.24 s the curve stands at 9 × 0.24 - 18 ×
    // 0.24² = 1.1232, hence the tolerance of 0.01 around 1.125.
    for (int i = 0; i < 24; ++i) {
        Steps(1);
        top = std::max(top, ActorPos().y);
    }
    EXPECT_NEAR(top - y0, 1.125f, 0.01f);
    EXPECT_TRUE(landed.values.empty()) << "0.48 s of 0.5";
    Steps(1);
    EXPECT_EQ(landed.values, std::vector<int>{7});
    EXPECT_FALSE(ctrl->m_IsJump);
    EXPECT_NEAR(ActorPos().y, y0, 1e-3f) << "back at the start height";
    EXPECT_EQ(ActorPos().x, 0.0f);
    // Further frames after the landing must not report it a second time.
    Steps(5);
    EXPECT_EQ(landed.values.size(), 1u);
}

TEST_F(ActorTest, AJumpInFlightOrWithoutActorIgnoresTheNextOne) {
    ctrl->RigiJump(nullptr, Platform(7, {2.25f, 0, 0}), false);
    EXPECT_FALSE(ctrl->m_IsJump) << "no actor";
    ASSERT_TRUE(Init(10001));
    dravo::NoteEntityBase* first = Platform(7, {2.25f, 0, 0});
    ctrl->RigiJump(nullptr, first, false);
    // Had this second jump been taken, its distance of 4.5 would have made the flight time 1 s
    // instead of 0.5 s.
    ctrl->RigiJump(nullptr, Platform(8, {4.5f, 0, 0}), false);
    EXPECT_EQ(ctrl->m_NextEntity, first);
    EXPECT_NEAR(ctrl->m_JumpTime, 0.5f, 1e-5f);
}

TEST_F(ActorTest, TheLastJumpEndsTheSongAndRecordsTheLastRecord) {
    auto* songs = dravo::MusicListDataMgr::Instance();
    // The list ends at id 3, which is also the platform the last jump leaves, so the record
    // expected below is 3 either way.
    songs->OnGetScoreById(R"([{"id": 1, "st": 500}, {"id": 2, "st": 1000}, {"id": 3, "st": 1500}])");
    ASSERT_NE(songs->CurMusicScoreList(), nullptr);
    auto* player = dravo::PlayerDataMgr::Instance();
    const int song = player->CurMusicId();
    ASSERT_TRUE(Init(10001));
    Count ended(EventManager::OnEndGame);
    Heard<int> landed(EventManager::OncomputedJumpDis);
    ctrl->RigiJump(Platform(3, {0, 0, 0}), nullptr, false);
    // 0.6 × 3 / 4.5 = 0.4 s, twenty steps.
    Steps(19);
    EXPECT_EQ(ended.n, 0);
    // Two steps rather than one leave room for rounding in the summed frame times around 0.4 s.
    Steps(2);
    EXPECT_EQ(ended.n, 1);
    const dravo::PlayerMusicData* record = player->GetDataMyID(song);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->maxScoreId, 3);
    // By now 51 frames, 1.02 s, have passed. That is well beyond the full flight of about 0.67 s,
    // so neither a second end nor a late landing may turn up.
    Steps(30);
    EXPECT_EQ(ended.n, 1) << "once";
    EXPECT_TRUE(landed.values.empty()) << "no platform to land on";
}

TEST_F(ActorTest, ARunTornDownDuringTheLastFlightDoesNotEndLater) {
    ASSERT_TRUE(Init(10001));
    Count ended(EventManager::OnEndGame);
    ctrl->RigiJump(nullptr, nullptr, false);
    Steps(5);
    ctrl->OnDestroyObj();
    // 45 frames, 0.9 s, pass in total, more than twice the 0.4 s after which the end would have
    // been announced.
    Steps(40);
    EXPECT_EQ(ended.n, 0);
}

// Adds a screen of fixed size, an event system and one button in the middle of a canvas. Steering
// has to tell a drag on open road from one that starts on the UI, and the button's image is what
// the pointer can hit.
class ActorSteeringTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        engine::UiScreen::SetSizeOverride(glm::vec2(1024, 2048));
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        canvas->UpdateCanvas();
        engine::GameObject* button = engine::GameObject::Create("Button", &canvas->GetGameObject()->GetTransform());
        engine::RectTransform::Ensure(button)->SetSizeDelta({300, 300});
        button->AddComponent<engine::Image>();
    }
    void TearDown() override {
        ActorTest::TearDown();
        // The size override is static and would otherwise carry over into later tests.
        engine::UiScreen::SetSizeOverride(std::nullopt);
    }
    // A press at p, then a move of dx pixels over one 0.02 s frame.
    static void Drag(glm::vec2 p, float dx) {
        // Press, move and release each get their own input frame and step. The press therefore
        // carries no movement, dx counts for exactly one frame, and the release at the same point
        // adds nothing.
        engine::Input::BeginFrame();
        engine::Input::PointerDown(0, p);
        Steps(1);
        engine::Input::BeginFrame();
        engine::Input::PointerMove(0, p + glm::vec2(dx, 0));
        Steps(1);
        engine::Input::BeginFrame();
        engine::Input::PointerUp(0, p + glm::vec2(dx, 0));
        Steps(1);
    }
};

TEST_F(ActorSteeringTest, DragsSteerSidewaysWithinTheLanes) {
    const glm::vec2 open{100, 100}, overButton{512, 1024};
    struct Case {
        const char* what;
        float z0, dx;
        glm::vec2 at;
        bool chain, playing;
        float z;
    };
    // z changes by -dx × 0.02 s × 0.5.
    for (Case c : {Case{"right drag", 0.0f, 20, open, false, true, -0.2f},
                   Case{"left drag", 0.0f, -20, open, false, true, 0.2f},
                   Case{"held at the left edge", 0.9f, -40, open, false, true, 1.0f},
                   Case{"held at the right edge", -0.95f, 40, open, false, true, -1.0f},
                   Case{"over a button", 0.0f, 20, overButton, false, true, 0.0f},
                   Case{"during a chain", 0.3f, 20, open, true, true, 0.3f},
                   Case{"paused", 0.0f, 20, open, false, false, 0.0f}}) {
        ASSERT_TRUE(Init(10001));
        ctrl->CurPlayerEntity->SetPostion({0, 0.43f, c.z0});
        // The chain flag is set by hand, so steering is tested without a jump in flight that could
        // move the actor itself.
        ctrl->m_ContinueJump = c.chain;
        clock.playing = c.playing;
        Drag(c.at, c.dx);
        EXPECT_NEAR(ActorPos().z, c.z, 1e-4f) << c.what;
        EXPECT_NEAR(ActorPos().y, 0.43f, 1e-5f) << c.what;
        ctrl->OnDestroyObj();
    }
}

TEST_F(ActorSteeringTest, ArrowKeysSteerToo) {
    struct Case {
        const char* what;
        engine::Key key;
        float z0;
        bool chain;
        float z;
    };
    // Ten 0.02 s frames at three units a second: 0.6.
    for (Case c : {Case{"right arrow", engine::Key::Right, 0.0f, false, -0.6f},
                   Case{"left arrow", engine::Key::Left, 0.0f, false, 0.6f},
                   Case{"held at the edge", engine::Key::Left, 0.8f, false, 1.0f},
                   Case{"during a chain", engine::Key::Right, 0.2f, true, 0.2f}}) {
        ASSERT_TRUE(Init(10001));
        ctrl->CurPlayerEntity->SetPostion({0, 0.43f, c.z0});
        ctrl->m_ContinueJump = c.chain;
        clock.playing = true;
        engine::Input::KeyChanged(c.key, true);
        Steps(10);
        engine::Input::KeyChanged(c.key, false);
        // These frames run after the key is released, so steering that carried on would show up as
        // extra movement in z.
        Steps(2);
        EXPECT_NEAR(ActorPos().z, c.z, 1e-4f) << c.what;
        ctrl->OnDestroyObj();
    }
}

TEST_F(ActorTest, ASpiralStepArcsAlongTheNextPlatformsUpAndTurnsWithIt) {
    ASSERT_TRUE(Init(10001));
    Heard<int> landed(EventManager::OncomputedJumpDis);
    // The next step is 0.9 away (0.2 s), turned 90° so that its up is +z.
    dravo::NoteEntityBase* from = Platform(20, {0, 0, 0}, 2);
    dravo::NoteEntityBase* to = Platform(20, {0.9f, 1.0f, -0.5f}, 2, 90.0f);
    // Two platforms of type 2 together with the chain flag select the spiral flight. It first
    // moves the actor from its standing height of 0.43 to 0.4 above the step it leaves.
    ctrl->RigiJump(from, to, true);
    EXPECT_EQ(ctrl->m_JumpKind, ActorCtrl::JumpKind::Spiral);
    EXPECT_NEAR(glm::length(ActorPos() - glm::vec3(0, 0.4f, 0)), 0.0f, 1e-5f) << "0.4 above the step it leaves";
    EXPECT_NEAR(ctrl->vR, 90.0f, 1e-3f);
    // Half way the height is 0.4 + 0.6 × 0.5 = 0.7 and z is (-0.5 + 0.8) × 0.5 = 0.15. The raise
    // shows up in z, not in y, because the next step's up points along +z.
    Steps(5);  // half way: raised 0.8 along the next step's up, half of the way there
    EXPECT_NEAR(ActorPos().y, 0.4f + (1.0f - 0.4f) * 0.5f, 1e-3f);
    EXPECT_NEAR(ActorPos().z, (-0.5f + 0.8f) * 0.5f, 1e-3f);
    Steps(5);
    EXPECT_EQ(landed.values, std::vector<int>{20});
    EXPECT_NEAR(ActorPos().y, 1.0f, 1e-3f);
    EXPECT_NEAR(ActorPos().z, -0.5f, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(ctrl->CurPlayerEntity->m_Transform->LocalRotation())), 90.0f, 0.05f);

    // The loop's last step stands at 360°, which reads as 0°: the actor keeps turning the same way.
    ctrl->m_RotateAngle = 315.0f;
    ctrl->RigiJump(to, Platform(20, {0.9f, 0, 0}, 2, 360.0f), true);
    EXPECT_NEAR(ctrl->vR, 360.0f, 1e-3f);
}

TEST_F(ActorTest, ASpiralStepNeverDipsBelowTheStandingHeight) {
    ASSERT_TRUE(Init(10001));
    // Both steps lie at -1, so 0.4 above them would be -0.6. The height is held at 0.43 instead,
    // and the ten frames cover the whole 0.2 s flight.
    ctrl->RigiJump(Platform(20, {0, -1.0f, 0}, 2), Platform(21, {0.9f, -1.0f, 0}, 2), true);
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_GE(ActorPos().y, 0.43f - 1e-5f) << i;
    }
}

TEST_F(ActorTest, ATiltedChainDriftsTowardsHalfTheNextPlatformsLane) {
    ASSERT_TRUE(Init(10001));
    const int oblique = static_cast<int>(dravo::GlobalEnum::NoteType::Oblique);
    // The drift covers half of the lane at 0.8, which is 0.4, within the 0.5 s flight, so vZ is
    // 0.4 / 0.5 = 0.8. The 25 frames then bring z to 0.4.
    ctrl->RigiJump(Platform(30, {0, 0, 0}, oblique), Platform(31, {2.25f, 0.25f, 0.8f}, oblique), true);
    EXPECT_EQ(ctrl->m_JumpKind, ActorCtrl::JumpKind::Oblique);
    EXPECT_NEAR(ctrl->vZ, 0.8f, 1e-4f);
    Steps(25);
    EXPECT_FALSE(ctrl->m_IsJump);
    EXPECT_NEAR(ActorPos().z, 0.4f, 1e-3f);
}

TEST_F(ActorTest, AMissFallsBelowTheRoadAndFailsAtTheMissedPlatform) {
    ASSERT_TRUE(Init(10001));
    // The track's answer to every landing: missed.
    float fallSpeed = 0.0f;
    // The failure is raised from inside the landing broadcast, so the controller has to switch
    // from landing to falling within that call. The speed is copied right there, before another
    // frame of gravity changes it.
    auto miss = EventManager::OncomputedJumpDis.Subscribe(engine::Action<int>::FromLambda([&](int) {
        dravo::ITrackActor::Current->OnGameFail();
        fallSpeed = ctrl->vY;
    }));
    Heard<int> failed(EventManager::OnGameFail);
    EventManager::OnJump.BroadCastEvent(Platform(41, {0, 0, 0}), Platform(42, {2.25f, 0, 0}), false);
    Steps(25);
    ASSERT_TRUE(ctrl->m_IsGmaeFail);
    EXPECT_NEAR(ctrl->m_Gravity, -20.25f, 1e-3f);
    EXPECT_NEAR(fallSpeed, -6.75f, 1e-3f) << "downwards";
    // The height is checked before each step, so the failure must be reported in the very frame in
    // which the actor drops below -0.25. From 0.43 at -6.75 that takes about 0.09 s, or five
    // frames; the limit of ten just stops a fall that never reports.
    for (int i = 0; i < 10 && failed.values.empty(); ++i) {
        EXPECT_GE(ActorPos().y, -0.25f);
        Steps(1);
    }
    // The event carries the platform that was missed, 42, not the one the jump left.
    EXPECT_EQ(failed.values, std::vector<int>{42});
    EXPECT_LT(ActorPos().y, -0.25f);
    EXPECT_FALSE(ctrl->m_IsGmaeFail);
    Steps(5);
    EXPECT_EQ(failed.values.size(), 1u);
}

TEST_F(ActorTest, AReviveStandsTheActorAtTheRecordsLane) {
    dravo::MusicListDataMgr::Instance()->OnGetScoreById(
        R"([{"id": 5, "st": 500, "p": 128}, {"id": 6, "st": 900, "p": 512}])");
    struct Case {
        int id;
        float z;
    };
    // The lane comes from the record's p, and both cases fit 1 - p / 256: 128 gives 0.5 and 512
    // gives -1.
    for (Case c : {Case{5, 0.5f}, Case{6, -1.0f}}) {
        ASSERT_TRUE(Init(10001));
        ctrl->RigiJump(nullptr, Platform(c.id, {2.25f, 0, 0}), false);
        Steps(3);
        // The revive arrives in the middle of a flight that has already failed, so it has to clear
        // both flags as well as place the actor.
        ctrl->OnGameFail();
        EventManager::OnGameRevive.BroadCastEvent(c.id);
        EXPECT_FALSE(ctrl->m_IsJump);
        EXPECT_FALSE(ctrl->m_IsGmaeFail);
        EXPECT_NEAR(glm::length(ActorPos() - glm::vec3(0, 0.43f, c.z)), 0.0f, 1e-5f) << c.id;
        ctrl->OnDestroyObj();
    }
}

TEST_F(ActorTest, RetryStartsAgainInTheRunsSkinOrLogsWithoutAnActor) {
    {
        engine::LogCapture log;
        EventManager::OnGameRetryNotity.BroadCastEvent();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "重新开始，角色消失了，请检查逻辑。"));
        EXPECT_FALSE(ctrl->HasActor());
        // Without an actor there is no skin to start again in, so no model may leave the pool.
        EXPECT_EQ(InPool("10001"), 2u);
    }
    ASSERT_TRUE(Init(10001));
    ctrl->RigiJump(nullptr, Platform(7, {2.25f, 0, 0}), false);
    Steps(5);
    EventManager::OnGameRetryNotity.BroadCastEvent();
    ASSERT_TRUE(ctrl->HasActor());
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10001);
    EXPECT_FALSE(ctrl->m_IsJump);
    EXPECT_NEAR(glm::length(ActorPos() - glm::vec3(0, 0.43f, 0)), 0.0f, 1e-5f);
    // A count of 1 shows that the old model went back when the new one was taken; otherwise both
    // would be out.
    EXPECT_EQ(InPool("10001"), 1u);
}

TEST_F(ActorTest, SkinPickupsChangeTheActorUnlessItWearsThatSkin) {
    ASSERT_TRUE(Init(10001));
    dravo::ActorEntity* first = ctrl->CurPlayerEntity;
    // This is neither the start height nor the middle lane, so a replacement placed at the default
    // position would be noticed.
    first->SetPostion({0, 0.6f, -0.4f});
    Heard<engine::GameObject*> follow(EventManager::OnSetCameraFollow);
    // Picking up the skin already worn must change nothing: the same object stays, no model is
    // drawn from the pool and the camera is not told to follow again.
    EventManager::OnChangeActorObj.BroadCastEvent(10001);
    EXPECT_EQ(ctrl->CurPlayerEntity, first);
    EXPECT_TRUE(follow.values.empty());
    EXPECT_EQ(InPool("10001"), 1u);

    EventManager::OnChangeActorObj.BroadCastEvent(10002);
    ASSERT_TRUE(ctrl->HasActor());
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10002);
    EXPECT_NEAR(glm::length(ActorPos() - glm::vec3(0, 0.6f, -0.4f)), 0.0f, 1e-5f) << "where the old one was";
    EXPECT_EQ(InPool("10001"), 2u);
    EXPECT_EQ(InPool("10002"), 1u);
    EXPECT_EQ(follow.values, std::vector<engine::GameObject*>{ctrl->CurPlayerEntity->GetGameObject()});
    Steps(1);
    EXPECT_EQ(ctrl->ActorId, 10002);

    // An unlock dresses the actor just as a pickup does.
    EventManager::UnlockActor.BroadCastEvent(10012);
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10012);
    // A skin without a pooled model leaves the actor as it is.
    EventManager::OnChangeActorObj.BroadCastEvent(10005);
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10012);
}

TEST_F(ActorTest, TwoSkinsGetTheirFirstChildTurnedAndRaised) {
    struct Case {
        int id;
        bool corrected;
    };
    for (Case c : {Case{10001, false}, Case{10012, true}}) {
        ASSERT_TRUE(Init(c.id));
        engine::Transform* child = ctrl->CurPlayerEntity->m_Transform->GetChild(0);
        EXPECT_NEAR(child->LocalPosition().y, c.corrected ? 0.2f : 0.0f, 1e-5f) << c.id;
        // glm::angle gives only the size of a rotation, so this checks the half turn but not its
        // axis.
        EXPECT_NEAR(glm::degrees(glm::angle(child->LocalRotation())), c.corrected ? 180.0f : 0.0f, 0.05f) << c.id;
        ctrl->OnDestroyObj();
    }
}

TEST_F(ActorTest, TheStorePreviewBouncesTheSelectedSkinForThePreviewCamera) {
    auto* skins = dravo::ActorDataMgr::Instance();
    skins->OnChangeCurSelectedActor(10012);
    engine::Camera* camera = engine::GameObject::Create("RtCamera")->AddComponent<engine::Camera>();
    // The camera starts disabled so that the check further down proves the preview switched it on.
    camera->SetEnabled(false);
    engine::GameObject* stand = engine::GameObject::Create("ActorStand");
    auto rt = std::make_shared<engine::RenderTexture>("ActorRt", 512, 512, 8);
    ctrl->m_RtCamera = camera;
    ctrl->m_EmptyActorEntityParent = &stand->GetTransform();
    ctrl->SetPreviewTarget(rt);

    // The flag tells the store (false) from the run (true). The event does not carry the skin id,
    // so the selection has to be changed in ActorDataMgr before each broadcast.
    EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    dravo::EmptyActorEntity* preview = ctrl->m_EmptyActorEntity;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_EQ(camera->TargetTexture(), rt);
    engine::Transform& t = preview->GetGameObject()->GetTransform();
    EXPECT_EQ(t.GetParent(), &stand->GetTransform());
    EXPECT_FALSE(preview->m_EffectTrans->GetGameObject()->ActiveSelf()) << "no trail in the preview";
    EXPECT_NEAR(t.GetChild(0)->LocalPosition().y, 0.2f, 1e-5f) << "10012 is corrected in the preview too";
    // Twenty frames are 0.4 s, the time of the rise to 0.45, and the fall takes as long. The ten
    // frames after that reach 0.2 s into the second bounce.
    Steps(20);
    EXPECT_NEAR(t.LocalPosition().y, 0.45f, 0.02f) << "top after 0.4 s";
    Steps(20);
    EXPECT_NEAR(t.LocalPosition().y, 0.0f, 0.02f) << "down again after 0.8 s";
    Steps(10);
    EXPECT_GT(t.LocalPosition().y, 0.1f) << "and up again: it loops";

    // Choosing another skin swaps the preview; the first goes back to its pool.
    skins->OnChangeCurSelectedActor(10002);
    EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    EXPECT_EQ(InPool("10012"), 2u);
    EXPECT_TRUE(preview->m_EffectTrans->GetGameObject()->ActiveSelf()) << "its trail is back for the run";
    ASSERT_NE(ctrl->m_EmptyActorEntity, nullptr);
    EXPECT_EQ(ctrl->m_EmptyActorEntity->mActorTable.id, 10002);

    EventManager::OnCloseStorePanelRtNotify.BroadCastEvent();
    EXPECT_EQ(ctrl->m_EmptyActorEntity, nullptr);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_EQ(InPool("10002"), 2u);

    // Reopened, a kept preview object bounces again from the ground.
    EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    ASSERT_NE(ctrl->m_EmptyActorEntity, nullptr);
    EXPECT_NEAR(ctrl->m_EmptyActorEntity->GetGameObject()->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
    Steps(20);
    EXPECT_NEAR(ctrl->m_EmptyActorEntity->GetGameObject()->GetTransform().LocalPosition().y, 0.45f, 0.02f);
}

TEST_F(ActorTest, InTheRunTheSelectedSkinDressesTheActor) {
    ASSERT_TRUE(Init(10001));
    dravo::ActorDataMgr::Instance()->OnChangeCurSelectedActor(10002);
    EventManager::OnChangeSelectedActor.BroadCastEvent(true);
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10002);
    EXPECT_EQ(ctrl->m_EmptyActorEntity, nullptr);
}

TEST_F(ActorTest, TheTracksHeightResetsAreRelativeToTheStandingHeight) {
    ASSERT_TRUE(Init(10001));
    dravo::ITrackActor::Current->OnInitPosY(0.125f);
    // This reset counts from 0.35, so 0.35 + 0.125 = 0.475, and the call without an offset gives
    // 0.35 itself. Init places the actor at 0.43 instead.
    EXPECT_NEAR(ActorPos().y, 0.475f, 1e-5f);
    ctrl->CurPlayerEntity->OnInitPosY();
    EXPECT_NEAR(ActorPos().y, 0.35f, 1e-5f);
    EXPECT_EQ(dravo::IActorLocator::Current->ActorPosition(), ActorPos());
}

// A save whose worn skin the table does not have: the actor still comes, in a skin the player owns
// (else the first), and the save is repaired on disk.
TEST_F(ActorTest, AWornSkinMissingFromTheTableFallsBackAndTheSaveIsRepaired) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's save folder.
    // Leftovers of an earlier run under the same id are removed first, because the test needs a
    // first start.
    const fs::path folder = fs::temp_directory_path() / ("dravo_actor_skin_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    dravo::AppPaths::SetDataFolder(folder.string());
    dravo::PlayerDataMgr::Instance()->OnInit();  // a first start in the empty folder
    auto packaged = nlohmann::json::parse(
        engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("actor")->Text());
    // Returns a copy of a packaged row with its unlock rule replaced. The loop variable is a copy
    // too, so the packaged table stays unchanged for the second case.
    auto row = [&](int id, int unlockType, int unlockNum) {
        for (auto r : packaged)
            if (r["id"] == id) {
                r["unlock_type"] = unlockType;
                r["unlock_num"] = unlockNum;
                return r;
            }
        return nlohmann::json();
    };
    struct Case {
        const char* what;
        int watched;  // adverts watched for 10012
        int worn;
    };
    // The table lists 10002 (two adverts) first, then 10012 (one advert), then the free 10001.
    for (const Case& c : {Case{"owns only the free skin", 0, 10001}, Case{"owns 10012", 1, 10012}}) {
        SCOPED_TRACE(c.what);
        nlohmann::json table = nlohmann::json::array({row(10002, 1, 2), row(10012, 1, 1), row(10001, 0, 0)});
        ASSERT_TRUE(dravo::ActorDataMgr::Instance()->ReadActorTable(table.dump()));
        auto* save = dravo::PlayerDataMgr::Instance();
        save->AddAllActorData(dravo::ActorDataMgr::Instance()->ActorList());
        for (int i = 0; i < c.watched; ++i) save->OnUnlockPlayerActorData(10012);
        save->OnChangeActorUse(77777);
        engine::LogCapture log;
        bool called = false;
        ctrl->OnInit(dravo::TableRef(Skin(77777)), engine::Action<>::FromLambda([&] { called = true; }));
        EXPECT_TRUE(called) << "the level load goes on";
        ASSERT_TRUE(ctrl->HasActor());
        EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), c.worn);
        EXPECT_EQ(save->CurActorId(), c.worn);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "穿戴的皮肤77777不在皮肤表中，改穿" + std::to_string(c.worn)));
        std::ifstream in(folder.string() + dravo::PathConfig::DATAFILENAME);
        // With exceptions turned off, a missing or broken file gives a discarded value, which
        // fails the object check below instead of throwing.
        auto saved = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(saved.is_object()) << "the repair is saved";
        EXPECT_EQ(saved.value("curActorId", 0), c.worn);
        ctrl->OnDestroyObj();
    }
    // The data folder is global, so it is reset before the temporary one is deleted.
    dravo::AppPaths::SetDataFolder("");
    fs::remove_all(folder);
}

// The end of a device song books nothing for the catalogue song that happens to be current.
TEST_F(ActorTest, TheLastJumpOfADeviceSongRecordsNoFurthestRecord) {
    auto* songs = dravo::MusicListDataMgr::Instance();
    songs->OnSetLocalMusicTable({dravo::MusicScore{}, dravo::MusicScore{}});
    auto* player = dravo::PlayerDataMgr::Instance();
    const int song = 4242;  // the catalogue's current song while the device song plays
    player->AddMusicData(song, 1, 0, 0, 0, 0, 1, 0, 0);
    player->OnChangeCurMusicId(song);
    // Read before the jump, so the comparison at the end does not depend on the value a new entry
    // starts with.
    const int furthest = player->GetDataMyID(song)->maxScoreId;
    clock.deviceSong = true;
    ASSERT_TRUE(Init(10001));
    Count ended(EventManager::OnEndGame);
    ctrl->RigiJump(Platform(2, {0, 0, 0}), nullptr, false);
    // Thirty frames are 0.6 s, past the 0.4 s at which the end is due. The end is still announced
    // for a device song; only the record is left alone.
    Steps(30);
    EXPECT_EQ(ended.n, 1);
    const dravo::PlayerMusicData* after = player->GetDataMyID(song);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->maxScoreId, furthest);
}

// A worn skin that is in the table but has no model (its template is missing) would stall every
// level load: the actor is dressed in an owned skin that has one, and the save follows.
TEST_F(ActorTest, AWornSkinWithoutAModelIsSwappedForOneWithAModel) {
    auto* save = dravo::PlayerDataMgr::Instance();
    save->AddAllActorData(dravo::ActorDataMgr::Instance()->ActorList());
    save->OnChangeActorUse(10005);  // in the table, not pooled here
    engine::LogCapture log;
    bool called = false;
    // The callback has to run even though the requested skin cannot be used, because the level
    // load waits for it.
    ctrl->OnInit(dravo::TableRef(Skin(10005)), engine::Action<>::FromLambda([&] { called = true; }));
    EXPECT_TRUE(called) << "the level load goes on";
    ASSERT_TRUE(ctrl->HasActor());
    EXPECT_EQ(ctrl->CurPlayerEntity->ActorId(), 10001) << "the free skin, the first owned one with a model";
    EXPECT_EQ(save->CurActorId(), 10001);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "穿戴的皮肤10005没有模型，改穿10001"));
    ctrl->OnDestroyObj();
}
