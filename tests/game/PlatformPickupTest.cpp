#include "PlatformTestSupport.h"
#include "engine/scene/ComponentRegistry.h"
#include "bridge/BrovikToolsManager.h"
#include "data/ActorDataMgr.h"
#include "engine/host/Host.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/FxEntity.h"
#include "engine/anim/Animator.h"

using dravo::NoteEntity;
using NoteState = dravo::GlobalEnum::NoteState;

namespace {
// A plain pooled object under a pool name (the pickups and the marker need no behaviour here).
engine::GameObject* PoolPlain(const std::string& name, int n) {
    // Must run before Make, because a platform takes what it carries from the pool during OnInit.
    engine::GameObject* t = engine::GameObject::Create(name);
    dravo::ObjectPool::Instance()->CreatePool(t, n);
    return t;
}
}  // namespace

TEST_F(PlatformTest, StarPickupStandsOnItsPlatformAndFliesOnLanding) {
    PoolPlain("30002", 1);
    std::vector<float> flown;
    auto sub = dravo::EventManager::OnUpdateStarObj.Subscribe(
        engine::Action<float>::FromLambda([&](float x) { flown.push_back(x); }));
    dravo::MusicScore r = Record(31, 0, 1000);
    // With i at 2 the record asks for a star; the skin test below uses 1.
    r.i = 2;
    NoteEntity* note = Make("ShortNote", r);
    ASSERT_NE(note->m_CreatePropObj, nullptr);
    EXPECT_EQ(note->m_CreatePropObj->GetTransform().GetParent(), &note->GetGameObject()->GetTransform());
    EXPECT_NEAR(note->m_CreatePropObj->GetTransform().LocalPosition().y, 0.43f, 1e-6f);
    EXPECT_EQ(InPool("30002"), 0u);

    // The count lives in a shared manager, so the test compares it with its value before the
    // landing.
    int stars = Data().StarNum();
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    EXPECT_EQ(Data().StarNum(), stars + 1);
    EXPECT_EQ(flown.size(), 1u);
    EXPECT_EQ(note->m_CreatePropObj, nullptr);
    // The star is back in its pool, so the next part starts with exactly one to hand out.
    EXPECT_EQ(InPool("30002"), 1u);

    // With the pool empty a star platform stands bare.
    dravo::MusicScore r2 = Record(32, 0, 1000);
    // Both records ask for a star but only one is pooled: bare, made first, takes it, and more is
    // the one left without.
    r2.i = 2;
    NoteEntity* bare = Make("ShortNote", r2);
    NoteEntity* more = Make("ShortNote", r2);
    EXPECT_NE(bare->m_CreatePropObj, nullptr);
    EXPECT_EQ(more->m_CreatePropObj, nullptr);
    bare->DestroyObj();  // the pickup goes back with its platform
    EXPECT_EQ(InPool("30002"), 1u);
}

TEST_F(PlatformTest, BestProgressMarkerOnlyOnTheFurthestFailedRecord) {
    PoolPlain("Text", 2);
    auto* player = dravo::PlayerDataMgr::Instance();
    // The fifth argument, 41, is the record id that should carry the marker. The song must also be
    // made current before the platforms are set up.
    player->AddMusicData(7001, 1, 0, 0, 41, 0, 1, 0, 0);
    player->OnChangeCurMusicId(7001);
    NoteEntity* other = Make("ShortNote", Record(40, 0, 1000));
    NoteEntity* furthest = Make("ShortNote", Record(41, 0, 1100));
    EXPECT_EQ(other->m_TextEntity, nullptr);
    ASSERT_NE(furthest->m_TextEntity, nullptr);
    EXPECT_EQ(furthest->m_TextEntity->GetTransform().GetParent(), &furthest->GetGameObject()->GetTransform());
    EXPECT_EQ(InPool("Text"), 1u);
    // DestroyObj hands the platform back instead of deleting it, so furthest can still be read on
    // the next line.
    furthest->DestroyObj();
    EXPECT_EQ(furthest->m_TextEntity, nullptr);
    EXPECT_EQ(InPool("Text"), 2u);

    // Later spiral steps and the start platform carry none.
    dravo::MusicScore step = Record(41, 2, 1100);
    // The id still matches 41, but t is 2, so a matching id alone is not enough.
    EXPECT_EQ(Make("ShortNote", step)->m_TextEntity, nullptr);
    // Here the fifth argument is 0, the same as the start platform's id, so this case fails if
    // only the ids are compared.
    player->AddMusicData(7002, 2, 0, 0, 0, 0, 1, 0, 0);
    player->OnChangeCurMusicId(7002);
    EXPECT_EQ(Make("ShortNote", Record(0, 0, 0))->m_TextEntity, nullptr);
}

TEST_F(PlatformTest, PerfectLandingPlaysTheColourSchemesEffectOnThePlatform) {
    ASSERT_TRUE(Pool("Fx_1", "71202", 1));  // note_unbelievable_fx_id at colour index 1
    // The fixture's row lists 71201, 71202 and 71203, so index 1 picks 71202, the one pooled
    // above.
    Data().SetColorIndex(1);
    NoteEntity* note = Make("ShortNote", Record(50, 0, 1000));
    // An offset of 0.3 along z is far enough to lose the perfect grade; the second landing below
    // uses no offset.
    actor.position = note->Position() + glm::vec3(0, 0, 0.3f);
    note->OnJumpTrigger(true);  // a Great chooses no effect
    EXPECT_EQ(InPool("71202"), 1u);
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    ASSERT_EQ(InPool("71202"), 0u);
    // The effect is looked up under the platform, which shows that it was attached there and not
    // merely taken from the pool.
    auto* fx = note->GetGameObject()->GetComponentInChildren<dravo::FxEntity>();
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->GetGameObject()->GetTransform().LocalPosition().y, 0.2f, 1e-6f);
}

namespace {
class TestDiamond : public dravo::Entity, public dravo::IDiamondPickup {
public:
    void AddDimond() override {
        ++collected;
        DestroyObj();
    }
    // Shared by all instances, so a test must reset it before it counts.
    static inline int collected = 0;
};

// Hands out ring meshes and counts the requests for each kind, which shows when a platform fetches
// a new ring and when it keeps its own.
class TestHost : public dravo::INotePlatformHost {
public:
    std::shared_ptr<engine::Mesh> OnGetShareMesh(bool isStress) override {
        auto m = engine::Primitives::Ring(0.4f, 0.6f, 0.04f, 12);
        // The name is how the test tells which ring a platform wears.
        m->SetName(isStress ? "Pedal_stress(Clone)" : "Pedal_Round(Clone)");
        (isStress ? stress : normal)++;
        return m;
    }
    std::shared_ptr<engine::Material> ShareMaterial() const override { return material; }
    // One shared instance, so the test can compare pointers to see that platforms use it without
    // copying.
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Custom/Platform", "Share");
    int stress = 0, normal = 0;
};
}  // namespace

TEST_F(PlatformTest, PerfectLandingOnALongPlatformCollectsItsDiamonds) {
    TestDiamond::collected = 0;
    engine::GameObject* diamond = engine::GameObject::Create("30001");
    engine::ComponentRegistry::Register<TestDiamond>("TestDiamond");
    // The component goes on before CreatePool so that the pooled diamonds carry it too.
    ASSERT_NE(engine::ComponentRegistry::Create(*diamond, "TestDiamond"), nullptr);
    dravo::ObjectPool::Instance()->CreatePool(diamond, 4);
    NoteEntity* note = Make("LongNote", Record(60, 6, 1000));
    // Takes all four diamonds out and hangs them under the platform, where the landing has to find
    // them.
    for (int i = 0; i < 4; ++i)
        dravo::ObjectPool::Instance()->GetObjectFromPool("30001")->GetTransform().SetParent(
            &note->GetGameObject()->GetTransform(), false);
    actor.position = note->Position() + glm::vec3(0, 0, 0.3f);
    note->OnJumpTrigger(true);  // Great: they stay
    EXPECT_EQ(TestDiamond::collected, 0);
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    EXPECT_EQ(TestDiamond::collected, 4);
    EXPECT_EQ(InPool("30001"), 4u);
    engine::ComponentRegistry::Unregister("TestDiamond");
}

TEST_F(PlatformTest, PlainPlatformsUseTheTracksMaterialAndRingMeshes) {
    TestHost host;
    // Set before Make, because OnInit already asks the host for a ring.
    dravo::INotePlatformHost::Current = &host;
    // A t of 8 makes this an accent platform, while 0 makes a plain one.
    NoteEntity* accent = Make("ShortNote", Record(70, 8, 1000));
    EXPECT_EQ(host.stress, 1);
    EXPECT_EQ(accent->MeshRound->SharedMesh()->Name(), "Pedal_stress(Clone)");
    EXPECT_EQ(accent->m_Animator->GetCurrentAnimatorStateInfo().name, "Pedal02_Idle");
    EXPECT_EQ(accent->mPedalMR->SharedMaterial(), host.material);
    EXPECT_EQ(accent->mPedalRound->SharedMaterial(), host.material);
    // Reused as a plain platform it swaps the accent ring for a normal one, once.
    records.push_back(Record(71, 0, 1000));
    NoteEntity* plain = accent;
    // Calling OnInit again on the same object stands in for reuse from the pool.
    plain->OnInit(dravo::TableRef(&records.back()));
    EXPECT_EQ(host.normal, 1);
    EXPECT_EQ(plain->MeshRound->SharedMesh()->Name(), "Pedal_Round(Clone)");
    EXPECT_EQ(plain->m_Animator->GetCurrentAnimatorStateInfo().name, "Pedal01_Idle");
    records.push_back(Record(72, 0, 1000));
    plain->OnInit(dravo::TableRef(&records.back()));
    // The platform already wears a normal ring, so a second plain setup requests nothing and the
    // count stays at 1.
    EXPECT_EQ(host.normal, 1);
}

TEST_F(PlatformTest, SkinPickupStandsOnItsModelAndDressesTheActorOnLanding) {
    auto* actors = dravo::ActorDataMgr::Instance();
    ASSERT_TRUE(actors->ReadActorTable(R"([{"id": 10001, "unlock_type": 0}, {"id": 10002, "unlock_type": 1},
        {"id": 10014, "unlock_type": 1}])"));
    actors->OnChangeWornActor(10002);  // leaves 10014 as the only skin to offer
    engine::GameObject* skin = engine::GameObject::Create("10014");
    engine::GameObject* model = engine::GameObject::Create("Model", &skin->GetTransform());
    engine::GameObject* body = engine::GameObject::Create("Body", &model->GetTransform());
    // The box is 0.8 high, and that height sets where the pickup stands: 0.8 + 0.17 = 0.97 is
    // expected below.
    body->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box({0.4f, 0.8f, 0.4f}));
    body->AddComponent<engine::MeshRenderer>();
    dravo::ObjectPool::Instance()->CreatePool(skin, 1);
    ASSERT_TRUE(Pool("Fx_1", "71101", 1));  // note_actor_fx_id at colour index 0

    dravo::MusicScore r = Record(80, 0, 1000);
    r.i = 1;
    NoteEntity* note = Make("ShortNote", r);
    ASSERT_NE(note->m_CreatePropObj, nullptr);
    EXPECT_EQ(note->m_CreatePropObj->Name(), "10014");
    EXPECT_NEAR(note->m_CreatePropObj->GetTransform().LocalPosition().y, 0.8f + 0.17f, 1e-4f);

    std::vector<int> dressed;
    auto sub = dravo::EventManager::OnChangeActorObj.Subscribe(
        engine::Action<int>::FromLambda([&](int id) { dressed.push_back(id); }));
    actor.position = note->Position() + glm::vec3(0, 0, 0.4f);  // a Great still plays the strong click
    note->OnJumpTrigger(true);
    // Comparing the whole list also proves that the event was raised just once.
    EXPECT_EQ(dressed, std::vector<int>{10014});
    EXPECT_EQ(InPool("10014"), 1u);
    EXPECT_EQ(note->m_Animator->GetCurrentAnimatorStateInfo().name, "Pedal01_Click02");
    EXPECT_EQ(InPool("71101"), 0u);
}

namespace {
// The host's tools object, counting vibrations.
class TestTools : public engine::HostObject {
public:
    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        // The bridge asks the class for its instance first and then calls methods on what it gets
        // back.
        if (method == "instance") return self.lock();
        if (method == "BrovikVibrator" && args.size() == 2) vibrations.push_back(engine::AsNumber(args[1]));
        return {};
    }
    // Weak, because a shared pointer to itself would keep the object alive for good.
    std::weak_ptr<TestTools> self;
    std::vector<double> vibrations;
};
}  // namespace

TEST_F(PlatformTest, LandingVibratesOnlyWhenThePlayerWantsIt) {
    auto tools = std::make_shared<TestTools>();
    tools->self = tools;
    engine::Host::RegisterClass(dravo::BrovikToolsManager::HostClassName, tools);
    auto* player = dravo::PlayerDataMgr::Instance();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        tools->vibrations.clear();
        // The call flips the setting, so it is made only when the current value differs from the
        // wanted one.
        if (player->OpenVibrate() != on) player->OnChangeVibrateSwitch();
        NoteEntity* note = Make("ShortNote", Record(90, 0, 1000));
        note->OnJumpTrigger(true);
        // When on, exactly one vibration of 30 is expected; when off, the list must stay empty.
        EXPECT_EQ(tools->vibrations, on ? std::vector<double>{30.0} : std::vector<double>{});
        note->DestroyObj();
    }
    // The registration is global, so it is removed before later tests run.
    engine::Host::UnregisterClass(dravo::BrovikToolsManager::HostClassName);
}
