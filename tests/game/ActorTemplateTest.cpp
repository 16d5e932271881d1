#include <nlohmann/json.hpp>

#include "ActorTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

// Every skin of the packaged table has a model laid out the way the actor, the preview and the skin
// pickup use it, and an icon.
TEST_F(ActorTest, EverySkinHasAModelAndAnIcon) {
    auto atlas = engine::AssetLoader::Instance().LoadSync<engine::SpriteAtlas>("ActorSpriteAtlas");
    ASSERT_TRUE(atlas);
    const auto& skins = dravo::ActorDataMgr::Instance()->ActorList();
    ASSERT_EQ(skins.size(), 16u);
    for (const dravo::ActorTable& row : skins) {
        const std::string id = std::to_string(row.id);
        EXPECT_NE(atlas->GetSprite(id), nullptr) << id;
        engine::GameObject* model = Load(id);
        ASSERT_NE(model, nullptr) << id;
        EXPECT_NE(model->GetComponent<dravo::ActorEntity>(), nullptr) << id;
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << id;
        EXPECT_TRUE(animator->HasState("Idle")) << id;
        engine::Transform& t = model->GetTransform();
        ASSERT_GE(t.ChildCount(), 2) << id;
        engine::Transform* body = t.GetChild(0)->ChildCount() > 0 ? t.GetChild(0)->GetChild(0) : nullptr;
        ASSERT_NE(body, nullptr) << id;
        EXPECT_NE(body->GetGameObject()->GetComponent<engine::MeshRenderer>(), nullptr) << id;
        engine::Transform* effect = t.Find("Effect");
        ASSERT_NE(effect, nullptr) << id;
        EXPECT_NE(effect->GetGameObject()->GetComponent<engine::ParticleSystem>(), nullptr) << id;
    }
}

// The run's actor in a packaged skin idles and trails while it stands.
TEST_F(ActorTest, APackagedActorIdlesAndTrails) {
    ASSERT_TRUE(Init(10002));
    Steps(30);
    dravo::ActorEntity* actor = ctrl->CurPlayerEntity;
    EXPECT_EQ(actor->m_Animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_GT(actor->m_Effects->GetGameObject()->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0);
}
