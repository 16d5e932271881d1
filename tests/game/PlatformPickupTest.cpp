#include "PlatformTestSupport.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/Transform.h"
#include "scene/FxEntity.h"

using dravo::NoteEntity;
using NoteState = dravo::GlobalEnum::NoteState;

namespace {
// A plain pooled object under a pool name (the pickups and the marker need no behaviour here).
engine::GameObject* PoolPlain(const std::string& name, int n) {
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
    r.i = 2;
    NoteEntity* note = Make("ShortNote", r);
    ASSERT_NE(note->m_CreatePropObj, nullptr);
    EXPECT_EQ(note->m_CreatePropObj->GetTransform().GetParent(), &note->GetGameObject()->GetTransform());
    EXPECT_NEAR(note->m_CreatePropObj->GetTransform().LocalPosition().y, 0.43f, 1e-6f);
    EXPECT_EQ(InPool("30002"), 0u);

    int stars = Data().StarNum();
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    EXPECT_EQ(Data().StarNum(), stars + 1);
    EXPECT_EQ(flown.size(), 1u);
    EXPECT_EQ(note->m_CreatePropObj, nullptr);
    EXPECT_EQ(InPool("30002"), 1u);

    // With the pool empty a star platform stands bare.
    dravo::MusicScore r2 = Record(32, 0, 1000);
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
    player->AddMusicData(7001, 1, 0, 0, 41, 0, 1, 0, 0);
    player->OnChangeCurMusicId(7001);
    NoteEntity* other = Make("ShortNote", Record(40, 0, 1000));
    NoteEntity* furthest = Make("ShortNote", Record(41, 0, 1100));
    EXPECT_EQ(other->m_TextEntity, nullptr);
    ASSERT_NE(furthest->m_TextEntity, nullptr);
    EXPECT_EQ(furthest->m_TextEntity->GetTransform().GetParent(), &furthest->GetGameObject()->GetTransform());
    EXPECT_EQ(InPool("Text"), 1u);
    furthest->DestroyObj();
    EXPECT_EQ(furthest->m_TextEntity, nullptr);
    EXPECT_EQ(InPool("Text"), 2u);

    // Later spiral steps and the start platform carry none.
    dravo::MusicScore step = Record(41, 2, 1100);
    EXPECT_EQ(Make("ShortNote", step)->m_TextEntity, nullptr);
    player->AddMusicData(7002, 2, 0, 0, 0, 0, 1, 0, 0);
    player->OnChangeCurMusicId(7002);
    EXPECT_EQ(Make("ShortNote", Record(0, 0, 0))->m_TextEntity, nullptr);
}

TEST_F(PlatformTest, PerfectLandingPlaysTheColourSchemesEffectOnThePlatform) {
    ASSERT_TRUE(Pool("Fx_1", "71202", 1));  // note_unbelievable_fx_id at colour index 1
    Data().SetColorIndex(1);
    NoteEntity* note = Make("ShortNote", Record(50, 0, 1000));
    actor.position = note->Position() + glm::vec3(0, 0, 0.3f);
    note->OnJumpTrigger(true);  // a Great chooses no effect
    EXPECT_EQ(InPool("71202"), 1u);
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    ASSERT_EQ(InPool("71202"), 0u);
    auto* fx = note->GetGameObject()->GetComponentInChildren<dravo::FxEntity>();
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->GetGameObject()->GetTransform().LocalPosition().y, 0.2f, 1e-6f);
}
