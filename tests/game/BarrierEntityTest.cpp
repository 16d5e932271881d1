/*
 * Puts barriers on the road through the platform fixture and checks them from landing to pooling.
 * The first tests call a barrier's own handlers and then read the events sent, the lives left, the
 * tweened colour and the pool count. The last one hangs barriers under a note and lets the landing
 * on that note release them. Time moves only by stepped frames of 0.02 s, so each timed check is a
 * number of steps.
 */
#include "PlatformTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

using dravo::BarrierEntity;
using ScoreState = dravo::GlobalEnum::ScoreState;

// A landing costs one life and scores a Miss whether or not it ends the run. With 2 lives, 1 is
// left and no fail is sent; with 1 life, 0 is left and the fail event carries the record's id, 21.
TEST_F(PlatformTest, BarrierLandingCostsALifeAndTheLastOneFailsTheRun) {
    struct Case {
        int lives;
        int left;
        bool fails;
    };
    for (Case c : {Case{2, 1, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(c.lives);
        std::vector<ScoreState> scores;
        std::vector<int> fails;
        // Both handlers write to vectors local to this pass of the loop, so they are released
        // before the vectors go out of scope.
        auto a = dravo::EventManager::OnUpdatesScore.Subscribe(
            engine::Action<ScoreState>::FromLambda([&](ScoreState s) { scores.push_back(s); }));
        auto b = dravo::EventManager::OnGameFail.Subscribe(engine::Action<int>::FromLambda([&](int id) { fails.push_back(id); }));
        Data().SetLife(c.lives);
        auto* barrier = Make<BarrierEntity>("BarrierNote", Record(21, 7, 2000));
        barrier->OnJumpTrigger(true);
        EXPECT_EQ(scores, std::vector<ScoreState>{ScoreState::Miss});
        EXPECT_EQ(Data().CurLife(), c.left);
        EXPECT_EQ(fails, c.fails ? std::vector<int>{21} : std::vector<int>{});
        a->Release();
        b->Release();
        barrier->DestroyObj();
    }
}

TEST_F(PlatformTest, BarrierTweensToTheLookRowOfTheColourIndex) {
    const dravo::NoteTable& look = Look(40103);
    const int color = engine::ShaderProperty::ToID("_Color");
    auto rgba = [](const std::vector<float>& v) { return engine::Color{v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f}; };
    auto* barrier = Make<BarrierEntity>("BarrierNote", Record(22, 7, 2000));
    // The tween time divided by the frame length gives the frames needed, and two more cover the
    // rounding down.
    Steps(static_cast<int>(Data().ChangeColorTime() / 0.02f) + 2);
    EXPECT_COLOR_NEAR(barrier->mPedalMR->EffectiveColor(0, color), rgba(look.NoteList[0].showColor));
    Data().OnChangeColorIndex();
    Steps(static_cast<int>(Data().ChangeColorTime() / 0.02f) + 2);
    EXPECT_COLOR_NEAR(barrier->mPedalMR->EffectiveColor(0, color), rgba(look.NoteList[1].showColor));
}

// The delay is bracketed by frames: after 8 steps (0.16 s) the barrier is still out, after 12
// (0.24 s) it is pooled and inactive.
TEST_F(PlatformTest, BarrierGoesBackToItsPoolAFifthOfASecondAfterOnAutoToPool) {
    auto* barrier = Make<BarrierEntity>("BarrierNote", Record(23, 7, 0));
    size_t before = InPool("BarrierNote");
    barrier->OnAutoToPool();
    Steps(8);  // 0.16 s
    EXPECT_EQ(InPool("BarrierNote"), before);
    Steps(4);
    EXPECT_EQ(InPool("BarrierNote"), before + 1);
    EXPECT_FALSE(barrier->GetGameObject()->ActiveSelf());
}

TEST_F(PlatformTest, LandingOnAnObstructedPlatformDropsEveryBarrier) {
    dravo::MusicScore r = Record(24, 7, 0);
    r.d = {1, 1};
    dravo::NoteEntity* note = Make("ShortNote", r);
    std::vector<BarrierEntity*> barriers;
    // One barrier on each side, a platform length away along z and parented to the note, which is
    // how the landing finds them.
    for (int i : {1, -1}) {
        auto* b = Make<BarrierEntity>("BarrierNote", r);
        b->GetGameObject()->GetTransform().SetParent(&note->GetGameObject()->GetTransform(), false);
        b->GetGameObject()->GetTransform().SetLocalPosition({0, 0, note->LenghtZ() * static_cast<float>(i)});
        barriers.push_back(b);
    }
    barriers[1]->GetGameObject()->SetActive(false);  // inactive ones drop too
    size_t before = InPool("BarrierNote");
    actor.position = note->Position();
    note->OnJumpTrigger(true);
    // At 0.12 s the barrier is still falling and not yet expected in the pool; by 0.32 s both must
    // be back.
    Steps(6);
    EXPECT_LT(barriers[0]->GetGameObject()->GetTransform().Position().y, -0.5f);
    Steps(10);
    EXPECT_EQ(InPool("BarrierNote"), before + 2);
}
