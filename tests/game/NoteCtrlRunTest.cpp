// The track during a run: the jump step, rolling creation, passed platforms, revive, tear-down, colours,
// ring meshes and the spiral pool.
#include <string>

#include "NoteCtrlTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using dravo::MusicScore;
using dravo::NoteCtrl;
using dravo::NoteEntity;
using NoteState = dravo::GlobalEnum::NoteState;
using ScoreState = dravo::GlobalEnum::ScoreState;

// Id 0 is the start platform, which is not a record of the score. Leaving it reports a jump to
// record 1 but judges nothing and builds nothing, so the index stays at the 8 records that Init
// laid out of 12.
TEST_F(NoteCtrlTest, FirstJumpLeavesTheStartPlatformWithoutJudgingOrBuilding) {
    SetScore(PlainScore(12));
    ASSERT_EQ(Init(), 1);
    ctrl->OncomputedJumpDis(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].from, Platform(0));
    EXPECT_EQ(seen[0].to, Platform(1));
    EXPECT_FALSE(seen[0].continuing);
    EXPECT_TRUE(judged.empty());
    EXPECT_EQ(ctrl->CreateIndex(), 8);
    EXPECT_EQ(track.posY, std::vector<float>{0.0f});
}

// The range is measured along z on both sides of the platform's centre and depends on the kind:
// 0.8 is on and 0.9 off for kind 0, 2.6 is on and 2.7 off for kind 3. A landing outside it counts
// one fail and neither jumps nor scores.
TEST_F(NoteCtrlTest, ActorIsOnAPlatformWithinItsLandingRange) {
    struct Case {
        int t;
        float offset;
        bool on;
    };
    const Case cases[] = {{0, 0.8f, true}, {0, -0.8f, true}, {0, 0.9f, false},
                          {3, 2.6f, true}, {3, -2.6f, true}, {3, 2.7f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " offset " << c.offset);
        // The recorders outlast a pass of the loop, so they are emptied here for the exact counts
        // below.
        seen.clear();
        judged.clear();
        track.fails = 0;
        SetScore({Record(1, c.t, 1000), Record(2, 0, 1500)});
        ASSERT_EQ(Init(), 1);
        // Only z is shifted, so the platform's place along the road has no part in the result.
        actor.position = Platform(1)->Position() + glm::vec3(0.0f, 0.0f, c.offset);
        ctrl->OncomputedJumpDis(1);
        EXPECT_EQ(track.fails, c.on ? 0 : 1);
        ASSERT_EQ(seen.size(), c.on ? 1u : 0u);
        EXPECT_EQ(judged, c.on ? std::vector<ScoreState>{ScoreState::Great} : std::vector<ScoreState>{});
        if (c.on) {
            EXPECT_EQ(seen[0].to, Platform(2));
        }
        // Clears the road so that the next case starts its Init without the platforms of this one.
        ctrl->OnDestroyObj();
    }
}

// Two separate ways of having no actor are tried: an actor object that reports none, and no actor
// object at all. Neither may be taken for a missed platform, so the fail count stays 0.
TEST_F(NoteCtrlTest, WithoutAnActorTheJumpStepDoesNothing) {
    SetScore(PlainScore(3));
    ASSERT_EQ(Init(), 1);
    track.has = false;
    ctrl->OncomputedJumpDis(0);
    dravo::ITrackActor::Current = nullptr;
    ctrl->OncomputedJumpDis(0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(track.fails, 0);
}

// A spiral is one record with nine platforms, and the jump step is called with the same id for
// each of them. The controller must therefore count the steps itself to know where the actor is,
// when to score and when the spiral is finished.
TEST_F(NoteCtrlTest, OnlyTheFirstSpiralStepScoresAndTheNextRecordComesWhenTheSpiralIsLeft) {
    std::vector<MusicScore> list{Record(1, 0, 1000)};
    MusicScore spiral = Record(2, 2, 2000);
    spiral.et = 3000;
    list.push_back(spiral);
    for (int id = 3; id <= 12; ++id) list.push_back(Record(id, 0, 3000 + 500 * (id - 2)));
    SetScore(list);
    ASSERT_EQ(Init(), 1);
    LandOn(1);
    ASSERT_EQ(ctrl->CreateIndex(), 9);
    // Taken by value, so the step pointers stay at hand whatever the controller does with its own
    // entry during the loop.
    const auto steps = Entry(2);
    ASSERT_EQ(steps.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        judged.clear();
        ctrl->OncomputedJumpDis(2);  // every step carries the spiral's id
        EXPECT_EQ(judged.size(), k == 0 ? 1u : 0u);
        EXPECT_EQ(seen.back().from, steps[static_cast<size_t>(k)]);
        EXPECT_EQ(dynamic_cast<NoteEntity*>(steps[static_cast<size_t>(k)])->m_State, NoteState::Transparent);
        // Landings on steps 0 to 7 lead to the next step of the same spiral, marked as continuing,
        // and build nothing: the index stays at 9 while the step count goes from 1 to 8.
        if (k < 8) {
            EXPECT_EQ(seen.back().to, steps[static_cast<size_t>(k + 1)]);
            EXPECT_TRUE(seen.back().continuing);
            EXPECT_EQ(ctrl->CreateIndex(), 9);
            EXPECT_EQ(ctrl->ScrewPlatformIndex(), k + 1);
        } else {
            // The ninth landing leaves the spiral. Only now is the next record built (index 10),
            // and the step count returns to 0, ready for a later spiral.
            EXPECT_EQ(seen.back().to, Platform(3));
            EXPECT_FALSE(seen.back().continuing);
            EXPECT_EQ(ctrl->CreateIndex(), 10);
            EXPECT_EQ(ctrl->ScrewPlatformIndex(), 0);
        }
    }
    EXPECT_EQ(ctrl->CreateScrewPlatformIndex(), 9);
    // The landing after the spiral is an ordinary one again.
    LandOn(3);
    EXPECT_EQ(ctrl->CreateIndex(), 11);
}

// A jump is marked as continuing only when a tilted platform leads to another tilted one: 1 to 2
// is, 2 to plain record 3 is not. Each landing on a tilted platform passes the actor a height of
// 0.125, where the start platform gives 0.
TEST_F(NoteCtrlTest, TiltedPlatformsChainAndLiftTheActorReference) {
    SetScore({Record(1, 5, 1000, 300), Record(2, 5, 1500, 200), Record(3, 0, 2000)});
    ASSERT_EQ(Init(), 1);
    LandOn(1);
    EXPECT_TRUE(seen.back().continuing);
    LandOn(2);
    EXPECT_FALSE(seen.back().continuing);
    EXPECT_EQ(seen.back().to, Platform(3));
    EXPECT_EQ(track.posY, (std::vector<float>{0.125f, 0.125f}));
}

// With no record left, the jump target is null and the index stays at the length of the list, so
// whoever receives the jump has to accept a null target.
TEST_F(NoteCtrlTest, LastRecordJumpsToNothingAndBuildsNothing) {
    SetScore(PlainScore(2));
    ASSERT_EQ(Init(), 1);
    LandOn(1);
    LandOn(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].from, Platform(2));
    EXPECT_EQ(seen[1].to, nullptr);
    EXPECT_FALSE(seen[1].continuing);
    EXPECT_EQ(judged.size(), 2u);  // the last landing is still judged
    EXPECT_EQ(ctrl->CreateIndex(), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
}

TEST_F(NoteCtrlTest, EachLandingKeepsEightRecordsAheadAndPassedOnesGoBack) {
    SetScore(PlainScore(20));
    // Counted before Init, while no platform is on the road, as the total for the balance check in
    // the loop.
    const size_t pooled = InPool("ShortNote");
    ASSERT_EQ(Init(), 1);
    ctrl->OncomputedJumpDis(0);
    for (int id = 1; id <= 16; ++id) {
        SCOPED_TRACE(id);
        LandOn(id);
        // The road reaches eight records past the landing until the score runs out: landing on 11
        // gives 19, landing on 12 gives 20, and from there on it stays at 20.
        const int ahead = std::min(id + 8, 20);
        EXPECT_EQ(ctrl->CreateIndex(), ahead);
        // The platform behind the actor is sent back in each pass, so the road holds exactly the
        // records from the current one to the furthest built.
        ctrl->OnReturnPlatformNotify(id - 1);
        std::vector<int> want;
        for (int k = id; k <= ahead; ++k) want.push_back(k);
        EXPECT_EQ(Ids(), want);
        if (id + 8 <= 20) {
            EXPECT_EQ(Platform(id + 8)->m_State, NoteState::InitialSprint);  // built during the run: flies in
        }
        // In a plain score each entry on the road is one platform from this pool, the start
        // platform included. Pool and road together must keep the same total, or a platform has
        // been lost or returned twice.
        EXPECT_EQ(InPool("ShortNote") + ctrl->AllPlatformDic().size(), pooled);
    }
    EXPECT_TRUE(ctrl->IsIdle());
}

TEST_F(NoteCtrlTest, PlatformsPassingTheDestroyLineReturnThemselvesThroughTheTrack) {
    SetScore(PlainScore(3));
    const size_t pooled = InPool("ShortNote");
    ASSERT_EQ(Init(), 1);
    // The road moves only while the clock plays. At 4.5 units a second, 70 steps carry it 6.3
    // units, which puts the start platform at -6.3 and record 1 at -1.8.
    clock.playing = true;
    Steps(70);  // 1.4 s: the start platform (x 0) is past -6, the first (x 4.5) is not
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(InPool("ShortNote"), pooled - 3);
    // After 120 steps the road has moved 10.8 units: record 1 is at -6.3 and leaves, record 2
    // (6.75 at the start) is at -4.05 and stays.
    Steps(50);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
}

// The return is decided by the last step, since the steps share one entry and go back together.
// Returning them on the first step's notice would take platforms away from under an actor still on
// the spiral.
TEST_F(NoteCtrlTest, ASpiralGoesBackOnlyOnceItsLastStepHasPassed) {
    MusicScore spiral = Record(1, 2, 1000);
    spiral.et = 2000;
    SetScore({spiral});
    const size_t pooled = InPool("ShortNote");
    ASSERT_EQ(Init(), 1);
    const auto steps = Entry(1);
    // Only the first step is moved past the line, so the notice that follows must be ignored.
    steps.front()->GetGameObject()->GetTransform().SetPosition({-6.5f, 0, 0});
    ctrl->OnReturnPlatformNotify(1);
    EXPECT_TRUE(Has(1));
    // Exactly -6.0 already counts as passed.
    steps.back()->GetGameObject()->GetTransform().SetPosition({-6.0f, 0, 0});
    ctrl->OnReturnPlatformNotify(1);
    EXPECT_FALSE(Has(1));
    EXPECT_EQ(InPool("ShortNote"), pooled - 1);  // only the start platform is out

    // The same on the moving road: the steps that passed first wait for the last one.
    ctrl->OnDestroyObj();
    ASSERT_EQ(Init(), 1);
    clock.playing = true;
    Steps(120);  // 2.4 s: the first step (x 4.5) is past the line, the last (x 9) is not
    EXPECT_TRUE(Has(1));
    // After 180 steps the road has moved 16.2 units and the last step is at 9 - 16.2 = -7.2, so
    // the whole spiral is back, and the start platform with it.
    Steps(60);
    EXPECT_FALSE(Has(1));
    EXPECT_EQ(InPool("ShortNote"), pooled);
    EXPECT_TRUE(PoolsHoldNoDuplicates());
}

// The entry of an obstructed record holds the platform first and its barriers after it, here one
// on each side. A jump may start from any of the three, and barriers can go back to the pool
// before their record does.
TEST_F(NoteCtrlTest, BarrierLandingIsAMissAndDroppedBarriersAreNotReturnedTwice) {
    MusicScore r = Record(1, 7, 1000);
    r.d = {1, 1};
    SetScore({r, Record(2, 0, 1500)});
    const size_t barriers = InPool("BarrierNote");
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(Entry(1).size(), 3u);
    Data().SetLife(3);
    actor.position = Entry(1)[1]->Position();  // on the barrier to the left
    ASSERT_FLOAT_EQ(actor.position.z, 1.0f);
    // The actor stands on the barrier, so this is no fall: the landing is a Miss that costs one
    // life, and the jump goes on to record 2 from the barrier itself.
    ctrl->OncomputedJumpDis(1);
    EXPECT_EQ(judged, std::vector<ScoreState>{ScoreState::Miss});
    EXPECT_EQ(seen.back().from, Entry(1)[1]);
    EXPECT_EQ(seen.back().to, Platform(2));
    EXPECT_EQ(Data().CurLife(), 2);

    LandOn(1);  // on the platform: the barriers drop away and go back by themselves
    EXPECT_EQ(seen.back().from, Platform(1));
    Steps(20);
    EXPECT_EQ(InPool("BarrierNote"), barriers);
    // Gone barriers are not on the road any more.
    actor.position = glm::vec3(4.5f, 0.0f, 1.0f);
    seen.clear();
    ctrl->OncomputedJumpDis(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(track.fails, 1);

    // The record is returned after its barriers went back by themselves. The pool count must not
    // rise again, and no object may be in a pool twice.
    ctrl->OnReturnPlatformNotify(1);
    EXPECT_EQ(InPool("BarrierNote"), barriers);
    EXPECT_TRUE(PoolsHoldNoDuplicates());
}

// The list has one record of each kind from 1 to 8, so the tear-down meets every sort of entry:
// single platforms, spiral steps, barriers and the diamonds hung on platforms.
TEST_F(NoteCtrlTest, TearDownReturnsEveryPlatformBarrierAndDiamond) {
    std::vector<MusicScore> list{Record(1, 1, 1000)};
    MusicScore spiral = Record(2, 2, 1500);
    spiral.et = 2500;
    list.push_back(spiral);
    list.push_back(Record(3, 6, 3000));
    MusicScore blocked = Record(4, 7, 3500);
    blocked.d = {2, 1};
    list.push_back(blocked);
    list.push_back(Record(5, 8, 4000));
    list.push_back(Record(6, 3, 4500));
    list.push_back(Record(7, 5, 5000, 400));
    list.push_back(Record(8, 4, 5500));
    SetScore(list);
    const std::map<std::string, size_t> before{{"ShortNote", InPool("ShortNote")}, {"LongNote", InPool("LongNote")},
                                               {"BarrierNote", InPool("BarrierNote")}, {"30001", InPool("30001")}};
    // The second run is built from what the first one gave back, so an object returned in a bad
    // state or twice would show here.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Init(), 1);
        // The barrier counts 2 and 1 make three barriers, which with the platform gives four
        // entities.
        ASSERT_EQ(Entry(4).size(), 4u);
        // Makes sure diamonds really are out, otherwise the equal counts after the tear-down would
        // prove nothing.
        EXPECT_LT(InPool("30001"), before.at("30001"));
        ctrl->OnDestroyObj();
        EXPECT_TRUE(ctrl->AllPlatformDic().empty());
        EXPECT_EQ(ctrl->CreateIndex(), 0);
        for (const auto& [name, count] : before) EXPECT_EQ(InPool(name), count) << name;
        EXPECT_TRUE(PoolsHoldNoDuplicates());
    }
    // No diamond rides along inside a pooled platform.
    for (const char* name : {"ShortNote", "LongNote"})
        for (engine::GameObject* obj : dravo::ObjectPool::Instance()->Pools().at(name)) {
            // Searches the children, inactive ones too, because a diamond left under a pooled
            // platform would come back with it in a later run.
            std::vector<TestDiamond*> riders;
            obj->GetComponentsInChildren(riders, true);
            EXPECT_TRUE(riders.empty()) << name;
        }
}

// A revive puts the failed platform and those after it where the clock says they belong and ends
// any fly-in. Platforms before the failed one are behind the actor and are left as they are.
TEST_F(NoteCtrlTest, ReviveSetsEveryPlatformFromTheFailedOneBackInPlace) {
    SetScore(PlainScore(10));
    ASSERT_EQ(Init(), 1);
    LandOn(1);  // record 9 flies in
    ASSERT_EQ(Platform(9)->m_State, NoteState::InitialSprint);
    const float before1 = Platform(1)->Position().x, before2 = Platform(2)->Position().x;
    // Only the timer is moved, not the road, so a platform that has been set back differs from one
    // that has not: record 3 stands at 9 before the revive and belongs at 4.5.
    clock.timer = 1.0f;
    ctrl->OnGameRevive(42);  // not on the road: nothing moves
    EXPECT_EQ(Platform(9)->m_State, NoteState::InitialSprint);
    EXPECT_FLOAT_EQ(Platform(3)->Position().x, 2.0f * 4.5f);
    ctrl->OnGameRevive(3);
    EXPECT_FLOAT_EQ(Platform(1)->Position().x, before1);
    EXPECT_FLOAT_EQ(Platform(2)->Position().x, before2);
    // A record's place is 4.5 units for each second between its start and the clock. Record 9
    // starts at 5000 ms and the clock is at 1 s, so it belongs at 4.5 x 4 = 18, and its fly-in
    // gives way to Idle.
    for (int id = 3; id <= 9; ++id) {
        EXPECT_EQ(Platform(id)->m_State, NoteState::Idle) << id;
        EXPECT_FLOAT_EQ(Platform(id)->Position().x, 4.5f * ((500.0f + 500.0f * id) / 1000.0f - 1.0f)) << id;
    }
}

// A record built while the run stands still (the barrier that takes the last life is judged on the
// same jump step that builds the next record) flies in exactly as one built while it plays.
TEST_F(NoteCtrlTest, ARecordBuiltWhileTheRunIsPausedFliesInAsWhilePlaying) {
    // Kind 2 is checked by the places of its spiral steps, kind 1 by the diamonds of its arc.
    for (int kind : {2, 1}) {
        std::vector<glm::vec3> seenPlaying;
        // The playing pass comes first because it stores the places that the paused pass is
        // compared with.
        for (bool playing : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (playing ? " playing" : " paused"));
            std::vector<MusicScore> list = PlainScore(8);
            MusicScore last = Record(9, kind, 5000);
            last.et = kind == 2 ? 6000 : 5000;
            list.push_back(last);
            SetScore(list);
            ASSERT_EQ(Init(), 1);
            // Set after Init, so records 1 to 8 are laid out for time 0 and only record 9 is built
            // with the clock at 1 s.
            clock.timer = 1.0f;
            clock.playing = playing;
            LandOn(1);  // builds record 9
            ASSERT_TRUE(Has(9));
            std::vector<glm::vec3> places;
            const float speed = Data().NoteMoveSpeed();
            if (kind == 2) {
                const auto& steps = Entry(9);
                ASSERT_EQ(steps.size(), 9u);
                for (size_t e = 0; e < steps.size(); ++e) {
                    auto* step = dynamic_cast<NoteEntity*>(steps[e]);
                    // The nine steps spread evenly over the second from 5000 to 6000 ms. Step 4 is
                    // due at 5.5 s, 4.5 s after the clock, so at 4.5 units a second its fly-in
                    // must end at 20.25.
                    ASSERT_TRUE(step->m_IsSprint);
                    // Each step's fly-in ends on its place along the spiral's time on the road.
                    const float due = (5000.0f + 1000.0f * static_cast<float>(e) / 8.0f) / 1000.0f;
                    EXPECT_NEAR(step->m_SprintEndPos, speed * (due - clock.timer), 1e-3f) << e;
                    places.push_back(step->Position());
                }
            } else {
                // The diamonds are children of a platform that is itself flying in, so their
                // places are taken relative to it.
                engine::Transform& platform = Platform(9)->GetGameObject()->GetTransform();
                for (engine::Transform* child : platform.Children())
                    if (child->GetGameObject()->GetComponent<TestDiamond>())
                        places.push_back(child->Position() - platform.Position());
                // An empty list would pass the comparison of both passes without checking
                // anything. The arc is split into one part more than it has diamonds: with four of
                // them the first would sit a fifth of the way, at -2.25 + 0.45 = -1.8.
                ASSERT_FALSE(places.empty());
                // The arc starts at the previous record, half a second back along the road.
                EXPECT_NEAR(places.front().x, -speed * 0.5f + speed * 0.5f / static_cast<float>(places.size() + 1), 0.05f);
            }
            if (playing) {
                seenPlaying = places;
            } else {
                ASSERT_EQ(places.size(), seenPlaying.size());
                for (size_t i = 0; i < places.size(); ++i) EXPECT_NEAR(glm::distance(places[i], seenPlaying[i]), 0.0f, 1e-3f) << i;
            }
            ctrl->OnDestroyObj();
            // The clock goes back to a standstill at 0, since the next pass lays out its first
            // records before it sets the time.
            clock.playing = false;
            clock.timer = 0.0f;
        }
    }
}

// The scheme chosen before Init has to be there at once, with no frame stepped, while a change
// during play runs over the colour change time.
TEST_F(NoteCtrlTest, SharedMaterialTakesTheSchemeColourAtOnceAndTweensOnAChange) {
    const dravo::NoteTable& look = Look(40101);
    // A table colour may have three or four parts; a missing alpha counts as 1.
    auto rgba = [](const std::vector<float>& v) { return engine::Color{v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f}; };
    Data().SetColorIndex(1);
    SetScore(PlainScore(2));
    ASSERT_EQ(Init(), 1);
    auto material = ctrl->ShareMaterial();
    EXPECT_COLOR_NEAR(material->GetColor("_Color"), rgba(look.NoteList[1].showColor));
    EXPECT_COLOR_NEAR(material->GetColor("_EmissionColor"), rgba(look.NoteList[1].showEmissionColor));
    Data().OnChangeColorIndex();  // to 2, through the event
    // A tenth of a second into the change the colour must not have arrived, which tells a tween
    // from a jump to the new colour.
    Steps(5);
    EXPECT_NE(material->GetColor("_Color"), rgba(look.NoteList[2].showColor));
    Steps(static_cast<int>(Data().ChangeColorTime() / 0.02f) + 2);
    EXPECT_COLOR_NEAR(material->GetColor("_Color"), rgba(look.NoteList[2].showColor));
    EXPECT_COLOR_NEAR(material->GetColor("_EmissionColor"), rgba(look.NoteList[2].showEmissionColor));
}

// Platforms get their ring from queues of copies made ahead, 20 accent and 40 normal ones. Each
// must have a mesh of its own, because a shared one would carry a change made for one platform
// over to the others.
TEST_F(NoteCtrlTest, RingMeshesAreCopiedAheadAndHandedOutOneEach) {
    SetScore({Record(1, 8, 1000), Record(2, 0, 1500)});
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(ctrl->StressMeshQueueCount(), 19u);  // the accent platform took its own
    EXPECT_EQ(ctrl->MeshQueueCount(), 40u);
    EXPECT_EQ(ctrl->CachedRoundMeshName(), "Pedal_Round");
    // The ring bears the accent mesh's name but is a different object from the template in
    // RoundMeshes.
    auto ring = Platform(1)->MeshRound->SharedMesh();
    EXPECT_NE(ring->Name().find("Pedal_stress"), std::string::npos);
    EXPECT_NE(ring, ctrl->RoundMeshes[5]);

    // Empty queues still hand out a fresh copy.
    std::vector<std::shared_ptr<engine::Mesh>> handed;
    // The 19 accent copies left and the 40 normal ones are each asked for more than they hold: two
    // accent rings and one normal ring are made on the spot. All 21 + 41 = 62 must be distinct and
    // none null.
    for (int i = 0; i < 21; ++i) handed.push_back(ctrl->OnGetShareMesh(true));
    for (int i = 0; i < 41; ++i) handed.push_back(ctrl->OnGetShareMesh(false));
    std::set<engine::Mesh*> distinct;
    for (const auto& m : handed) distinct.insert(m.get());
    EXPECT_EQ(distinct.size(), 62u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    // Index 20 is the last accent ring handed out, made after the queue ran dry, so it shows that
    // the fallback copies the right kind.
    EXPECT_NE(handed[20]->Name().find("Pedal_stress"), std::string::npos);
    auto normal = ctrl->OnGetShareMesh(false);
    EXPECT_NE(normal->Name().find("Pedal_Round"), std::string::npos);

    // A new run tops the queues up rather than adding to them; the end of a run empties them.
    ctrl->OnDestroyObj();
    ASSERT_EQ(Init(), 1);
    ctrl->OnDestroyObj();
    ASSERT_EQ(Init(), 1);
    // Two more starts without an end of game must not pile up copies; the accent count may be
    // below 20 because platforms take theirs during Init.
    EXPECT_LE(ctrl->StressMeshQueueCount(), 20u);
    EXPECT_EQ(ctrl->MeshQueueCount(), 40u);
    dravo::EventManager::OnEndGame.BroadCastEvent();
    EXPECT_EQ(ctrl->StressMeshQueueCount(), 0u);
    EXPECT_EQ(ctrl->MeshQueueCount(), 0u);
}

// The stock covers three spirals, and each one beyond that adds eight plain platforms: five
// spirals add 2 x 8 = 16. The end of the game takes exactly the added ones out again, so each case
// starts from the same pool size.
TEST_F(NoteCtrlTest, SpiralPoolGrowsForMoreThanThreeSpiralsAndShrinksAtTheEnd) {
    struct Case {
        int spirals;
        int added;
    };
    for (Case c : {Case{3, 0}, Case{5, 16}, Case{0, 0}}) {
        SCOPED_TRACE(c.spirals);
        std::vector<MusicScore> list{Record(1, 0, 1000)};
        for (int k = 0; k < c.spirals; ++k) list.push_back(Record(2 + k, 2, 2000 + 1000 * k));
        SetScore(list);
        const size_t pooled = InPool("ShortNote");
        dravo::EventManager::OnScrewPlatShortNotify.BroadCastEvent();
        EXPECT_EQ(ctrl->ScrewPlatPoolNum(), c.added);
        EXPECT_EQ(InPool("ShortNote"), pooled + static_cast<size_t>(c.added));
        dravo::EventManager::OnEndGame.BroadCastEvent();
        EXPECT_EQ(ctrl->ScrewPlatPoolNum(), 0);
        EXPECT_EQ(InPool("ShortNote"), pooled);
        Steps(1);
    }
    // The added platforms are real plain platforms.
    SetScore({Record(1, 2, 1000), Record(2, 2, 2000), Record(3, 2, 3000), Record(4, 2, 4000)});
    dravo::EventManager::OnScrewPlatShortNotify.BroadCastEvent();
    // Added platforms go to the end of the pool's list, so the last entry is one of them.
    engine::GameObject* last = dravo::ObjectPool::Instance()->Pools().at("ShortNote").back();
    ASSERT_NE(last->GetComponent<NoteEntity>(), nullptr);
    EXPECT_TRUE(last->GetComponent<NoteEntity>()->IsShort);
    EXPECT_FALSE(last->ActiveSelf());
}

// The handlers are reached through the events here, not called directly. While the object is
// inactive both broadcasts must pass unheard, and activating it again must restore each
// subscription once: a double one would show as two jumps.
TEST_F(NoteCtrlTest, HandlersAreHeardOnlyWhileEnabled) {
    SetScore(PlainScore(3));
    ASSERT_EQ(Init(), 1);
    ctrl->GetGameObject()->SetActive(false);
    // No jump may be reported and record 1 must stay on the road, although both events would act
    // on an active controller.
    dravo::EventManager::OncomputedJumpDis.BroadCastEvent(0);
    dravo::EventManager::OnReturnPlatformNotify.BroadCastEvent(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(Has(1));
    ctrl->GetGameObject()->SetActive(true);
    dravo::EventManager::OncomputedJumpDis.BroadCastEvent(0);
    EXPECT_EQ(seen.size(), 1u);
    dravo::EventManager::OnReturnPlatformNotify.BroadCastEvent(1);
    EXPECT_FALSE(Has(1));
    dravo::EventManager::OnGameRevive.BroadCastEvent(2);
    EXPECT_EQ(Platform(2)->m_State, NoteState::Idle);
}

TEST_F(NoteCtrlTest, ALookWithAnotherRingCopiesThatRingForTheSpiralPoolToo) {
    // The new look is added to a copy of the packaged table, so the long and barrier looks named
    // in the resource row below can still be found.
    auto notes = nlohmann::json::parse(engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Note")->Text());
    nlohmann::json hex = notes[0];
    hex["id"] = 40901;
    hex["PedalRoundMat"] = "Pedal_Round_Hex";
    notes.push_back(hex);
    Data().OnInitNoteTable(notes.dump());
    // The table has a single row, so the random choice that follows can only give the look with
    // the other ring.
    Data().OnInitGameResTable(R"([{"id": 59001, "scene_id": 50001, "normal_note_id": 40901,
        "long_note_id": 40102, "barrier_note_id": 40103}])");
    Data().GetRandomGameResTable();
    std::vector<MusicScore> list;
    for (int id = 1; id <= 5; ++id) {
        MusicScore spiral = Record(id, 2, 1000 * id);
        spiral.et = 1000 * id + 800;
        list.push_back(spiral);
    }
    SetScore(list);
    // Sent before Init, as the five spirals need the 16 extra platforms in the pool before the
    // road is laid, and the ring queue is sized to match.
    dravo::EventManager::OnScrewPlatShortNotify.BroadCastEvent();
    ASSERT_EQ(ctrl->ScrewPlatPoolNum(), 16);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(ctrl->CachedRoundMeshName(), "Pedal_Round_Hex");
    // 40 + 16 copies; the start platform and the 45 spiral steps each took one.
    EXPECT_EQ(ctrl->MeshQueueCount(), 56u - 46u);
    EXPECT_EQ(Platform(3)->MeshRound->SharedMesh()->Name().find("Pedal_Round_Hex"), 0u);
    // Drained, the queue copies the cached ring.
    while (ctrl->MeshQueueCount() > 0) ctrl->OnGetShareMesh(false);
    EXPECT_EQ(ctrl->OnGetShareMesh(false)->Name().find("Pedal_Round_Hex"), 0u);
}
