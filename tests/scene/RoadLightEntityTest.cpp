/*
 * Runs a pooled road light through set-up, material loading and its sweep, checking what can be
 * seen of it from outside: position, animator state, material names and the alpha in effect on its
 * two meshes. The fixture loads the template into a pool, takes one light out and initialises it
 * from a hand-made row. The tests then call the light directly and advance time with Steps, so
 * results depend on exact frame counts of 0.02 s. Loads and fades both progress in those frames,
 * which is why a check made straight after a call sees the state before it.
 */
#include <string>

#include "PresentationTestSupport.h"
#include "data/GameDataMgr.h"
#include "data/GameTables.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "scene/RoadLightEntity.h"

using dravo::GameDataMgr;
using dravo::PropTable;
using dravo::RoadLightEntity;
using engine::GameObject;

namespace {

class RoadLightEntityTest : public PresentationTest {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use light without
    // checking it first. The template has to be pooled before GetObjectFromPool can hand one out
    // under the same key.
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_NE(Pool("30003", "30003", 2), nullptr);
        GameObject* o = dravo::ObjectPool::Instance()->GetObjectFromPool("30003");
        ASSERT_NE(o, nullptr);
        light = o->GetComponent<RoadLightEntity>();
        ASSERT_NE(light, nullptr);
        row.id = 30101;
        row.t = 2;
        row.matNames = {"RoadLightBeam_Cyan", "RoadLightGlow_Cyan"};
        light->OnInit(&row);
    }
    // Reads the value in effect on the renderer for slot 0, not the material's own number, because
    // the fade leaves the shared material untouched.
    float Alpha(engine::MeshRenderer* mesh) const { return mesh->EffectiveFloat(0, light->m_AlphaScale); }
    // The idle state is more than the parked position: the animator is off and both meshes are
    // back at their local origin, since a sweep moves the beam mesh relative to the light.
    void ExpectIdle() const {
        EXPECT_EQ(light->GetTransform().LocalPosition(), glm::vec3(-20, 0, 0));
        ASSERT_NE(light->m_anim, nullptr);
        EXPECT_FALSE(light->m_anim->Enabled());
        EXPECT_EQ(light->m_Mesh->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(light->m_Mesh1->GetTransform().LocalPosition(), glm::vec3(0.0f));
    }
    PropTable row;
    RoadLightEntity* light = nullptr;
};

}  // namespace

TEST_F(RoadLightEntityTest, SetUpParksTheLightOutOfViewAndLoadsItsTwoMaterialsInOrder) {
    ASSERT_NE(light->m_Mesh, nullptr);
    ASSERT_NE(light->m_Mesh1, nullptr);
    EXPECT_EQ(light->m_PropTable.id, 30101);
    ExpectIdle();
    EXPECT_EQ(light->m_Mesh->SharedMaterial()->Name(), "RoadLightBeam_White") << "the template's own until loaded";

    int done = 0;
    light->OnInitRoadLight(engine::Action<>::FromLambda([&] {
        ++done;
        // Both are in place by the time the caller hears of it.
        EXPECT_EQ(light->m_Mesh1->SharedMaterial()->Name(), "RoadLightGlow_Cyan");
    }));
    EXPECT_EQ(done, 0) << "loads complete on a later frame";
    Steps(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(light->m_Mesh->SharedMaterial()->Name(), "RoadLightBeam_Cyan");
    EXPECT_EQ(light->m_Mesh1->SharedMaterial()->Name(), "RoadLightGlow_Cyan");
    EXPECT_EQ(light->m_Mesh->SharedMaterial()->ShaderName(), "Custom/Unlit/Transparent");
}

TEST_F(RoadLightEntityTest, AMaterialThatCannotBeHadStillLetsTheLevelLoadGoOn) {
    // The row is changed first and OnInit is called again so that the light takes up the new name.
    // One name is given where the fixture's row has two, and the callback must still come exactly
    // once.
    row.matNames = {"NoSuchMaterial"};
    light->OnInit(&row);
    engine::LogCapture log;
    int done = 0;
    light->OnInitRoadLight(engine::Action<>::FromLambda([&] { ++done; }));
    Steps(10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.ContainsSubstring("NoSuchMaterial"));
    EXPECT_EQ(light->m_Mesh->SharedMaterial()->Name(), "RoadLightBeam_White");
}

TEST_F(RoadLightEntityTest, TheSweepFadesBothMeshesAfterItsDelayAndParksTheLightAgain) {
    struct Case {
        float changeColorTime;
        int sweepSteps;  // 0.02 s steps of the fade: changeColorTime x 1.5
    };
    // For 0.6 the fade lasts 0.9 s, which is 45 steps of 0.02 s; for 1.0 it lasts 1.5 s, which is
    // 75 steps.
    for (const Case& c : {Case{0.6f, 45}, Case{1.0f, 75}}) {
        SCOPED_TRACE(c.changeColorTime);
        GameDataMgr::Instance()->OnChangeChangeColorTime(c.changeColorTime);
        // In the second pass this is the 0 left by the first sweep, so the check below also shows
        // that the fade's starting value of 0.5 is not written while the delay runs.
        const float before = Alpha(light->m_Mesh);
        light->RoadAnim();
        EXPECT_EQ(light->GetTransform().LocalPosition(), glm::vec3(-1, 0, 0));
        ASSERT_TRUE(light->m_anim->Enabled());
        EXPECT_TRUE(light->m_anim->GetCurrentAnimatorStateInfo().IsName("Transition"));

        Steps(2);  // 0.04 s: still in the delay
        EXPECT_FLOAT_EQ(Alpha(light->m_Mesh), before) << "nothing written before the delay ends";
        // Frame k ends 0.02 k s after the sweep began; the fade runs from 0.05 s for changeColorTime x 1.5.
        const float duration = c.changeColorTime * 1.5f;
        // Alpha goes from 0.5 to the given end value, 0 for m_Mesh and 0.25 for m_Mesh1. The delay
        // is subtracted before dividing, so k counts frames from the call to RoadAnim.
        auto fadeAt = [&](int k, float to) {
            const float eased = engine::EvaluateEase(engine::Ease::InExpo, (0.02f * k - 0.05f) / duration);
            return 0.5f + (to - 0.5f) * eased;
        };
        // With 45 steps the integer division gives 2 + 22 + 1 = 25; that frame ends at 0.50 s, and
        // (0.50 - 0.05) / 0.9 is 0.5. With 75 steps it is frame 40, at 0.80 s, again halfway.
        const int half = 2 + c.sweepSteps / 2 + 1;  // exactly halfway
        Steps(half - 2);
        EXPECT_NEAR(Alpha(light->m_Mesh), fadeAt(half, 0.0f), 0.002f);
        EXPECT_NEAR(Alpha(light->m_Mesh1), fadeAt(half, 0.25f), 0.002f);
        EXPECT_GT(light->m_Mesh->GetTransform().LocalPosition().x, 1.0f) << "the animator carries the beam";
        EXPECT_EQ(light->GetTransform().LocalPosition(), glm::vec3(-1, 0, 0));

        // For 45 steps this is frame 47, ending at 0.94 s, just short of 0.95 s. The single step
        // further down reaches 0.96 s and must finish the sweep, so an end one frame early or late
        // fails.
        const int last = c.sweepSteps + 2;  // the last frame before 0.05 s + the fade
        Steps(last - half);
        EXPECT_TRUE(light->IsSweeping());
        EXPECT_NEAR(Alpha(light->m_Mesh), fadeAt(last, 0.0f), 0.002f);
        EXPECT_GT(Alpha(light->m_Mesh), 0.02f);

        Steps(1);
        EXPECT_FLOAT_EQ(Alpha(light->m_Mesh), 0.0f);
        EXPECT_FLOAT_EQ(Alpha(light->m_Mesh1), 0.25f);
        EXPECT_FALSE(light->IsSweeping());
        ExpectIdle();
        // The shared material is left alone: the fade goes through the renderers' property blocks.
        EXPECT_FLOAT_EQ(light->m_Mesh->SharedMaterial()->GetFloat("_AlphaScale"), 1.0f);
    }
}

TEST_F(RoadLightEntityTest, ASweepCutShortBySetUpLeavesTheLightIdle) {
    light->RoadAnim();
    // This is 0.2 s, past the 0.05 s delay, so the fade has already begun when OnInit interrupts
    // it.
    Steps(10);
    light->OnInit(&row);  // a new level takes it from the pool again
    ExpectIdle();
    // Another 1.2 s gives anything left running from the interrupted sweep time to move the light
    // or switch its animator; the idle check is repeated for that reason.
    Steps(60);
    ExpectIdle();
    EXPECT_FALSE(light->IsSweeping());
}
