#pragma once
// The packaged skin table with a few skin models pooled, the actor controller on its own object, and
// bare road entities the tests place by hand (so nothing but the actor moves).
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "game/ActorCtrl.h"
#include "game/ActorEntity.h"
#include "game/EmptyActorEntity.h"

class ActorTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto skins = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("actor");
        ASSERT_TRUE(skins);
        ASSERT_TRUE(dravo::ActorDataMgr::Instance()->ReadActorTable(skins->Text()));
        for (const char* id : {"10001", "10002", "10012"}) ASSERT_TRUE(Pool(id, id, 2)) << id;
        ASSERT_NE(dravo::TimeMgr::Instance(), nullptr);
        ctrl = engine::GameObject::Create("ActorCtrl")->AddComponent<dravo::ActorCtrl>();
        clock.playing = true;
    }

    static const dravo::ActorTable* Skin(int id) { return dravo::ActorDataMgr::Instance()->GetTableById(id); }

    // Sets the controller up in a skin; true when it called back.
    bool Init(int skinId) {
        bool called = false;
        ctrl->OnInit(dravo::TableRef(Skin(skinId)), engine::Action<>::FromLambda([&] { called = true; }));
        return called;
    }

    // A road entity of kind t with a score id, placed in the world (rotated about x by angleX degrees).
    dravo::NoteEntityBase* Platform(int scoreId, glm::vec3 position, int t = 0, float angleX = 0.0f) {
        engine::GameObject* obj = engine::GameObject::Create("Platform" + std::to_string(scoreId));
        auto* e = obj->AddComponent<dravo::NoteEntityBase>();
        e->ScoreId = scoreId;
        e->mScoreTable.id = scoreId;
        e->mScoreTable.t = t;
        obj->GetTransform().SetPosition(position);
        obj->GetTransform().SetLocalEulerAngles({angleX, 0.0f, 0.0f});
        return e;
    }

    glm::vec3 ActorPos() const { return ctrl->CurPlayerEntity->Postion(); }

    dravo::ActorCtrl* ctrl = nullptr;
};
