// The track's placement rules, its set-up and the builders of each record kind.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "NoteCtrlTestSupport.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

using dravo::MusicScore;
using dravo::NoteCtrl;
using dravo::NoteEntity;
using NoteState = dravo::GlobalEnum::NoteState;

namespace {
// Turned by degrees about x (q and -q are the same turn).
void ExpectTurnedAboutX(const glm::quat& q, float degrees) {
    // The dot product of two unit quaternions is the cosine of half the angle between them. A
    // platform turned to -45 instead of 45 degrees is 90 degrees off and gives cos 45, about
    // 0.707, so it fails, while an error of about 1.6 degrees still passes.
    glm::quat want = glm::quat(glm::radians(glm::vec3(degrees, 0.0f, 0.0f)));
    EXPECT_NEAR(std::fabs(glm::dot(q, want)), 1.0f, 1e-4f) << degrees;
}
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(NoteCtrlTest, LateralPositionFollowsPAndClampsToTheLanes) {
    struct Case {
        float p;
        float z;
    };
    // Inside the road z is 1 - p / 256, so p 128 gives 0.5. Unclamped, 600 would give about -1.34
    // and -40 about 1.16; both must stop at the edge instead.
    const Case cases[] = {{256, 0.0f}, {0, 1.0f}, {600, -1.0f}, {512, -1.0f}, {-40, 1.0f}, {128, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ctrl->OnCalculateZ(c.p), c.z) << c.p;
    // The score point uses p rounded to the nearest integer, halves to the even one.
    struct Rounded {
        float p;
        float usedAs;
    };
    // 2.5 separates half-to-even from the usual rounding away from zero, which would give 3, and
    // 2.6 rules out plain truncation. One unit of p moves z by 1 / 256, far more than the float
    // comparison forgives.
    for (Rounded r : {Rounded{2.5f, 2.0f}, Rounded{3.5f, 4.0f}, Rounded{2.6f, 3.0f}})
        EXPECT_FLOAT_EQ(ctrl->OnGetScorePoint(1000, r.p).z, ctrl->OnCalculateZ(r.usedAs)) << r.p;
}

TEST_F(NoteCtrlTest, TrackPositionComesFromTheClockAndMovesOutToTheFlyInDistanceDuringARun) {
    ASSERT_FLOAT_EQ(Data().NoteMoveSpeed(), 4.5f);
    clock.timer = 0.5f;
    // Start times are in milliseconds, the clock and the second argument in seconds. Here 2 - 0.5
    // - 0.2 leaves 1.3 s of road, 5.85 units at 4.5 per second.
    EXPECT_FLOAT_EQ(ctrl->OnCalculateX(2000, 0.2f), (2.0f - 0.5f - 0.2f) * 4.5f);
    EXPECT_FLOAT_EQ(ctrl->OnCalculateX(500), 0.0f);  // due now: at the actor
    glm::vec3 idle = ctrl->OnGetScorePoint(2000, 256, 0.2f);
    EXPECT_EQ(idle, glm::vec3((2.0f - 0.5f - 0.2f) * 4.5f, 0.0f, 0.0f));
    clock.playing = true;
    // The only change since the idle reading is the playing flag, so the whole difference in x
    // must be the fly-in distance.
    EXPECT_FLOAT_EQ(ctrl->OnGetScorePoint(2000, 256, 0.2f).x, idle.x + Data().SpeedUpMaxPos());
}

TEST_F(NoteCtrlTest, SetUpBuildsTheStartPlatformAndTheFirstEightRecordsInPlace) {
    SetScore(PlainScore(12));
    EXPECT_EQ(Init(), 1);
    // Id 0 is the start platform, which has no record in the score. Twelve records are there but
    // eight get built, so the ids end at 8 and CreateIndex marks how far the score has been used.
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ctrl->CreateIndex(), 8);
    EXPECT_EQ(ctrl->ScrewPlatformIndex(), 0);
    EXPECT_FALSE(ctrl->IsIdle());
    NoteEntity* start = Platform(0);
    EXPECT_EQ(start->ScoreId, 0);
    EXPECT_EQ(start->Position(), glm::vec3(0.0f));
    for (int id = 1; id <= 8; ++id) {
        NoteEntity* note = Platform(id);
        EXPECT_EQ(note->m_State, NoteState::Idle) << id;
        // PlainScore starts record id at 500 + 500 * id ms, so record 1 stands at 1 s * 4.5 = 4.5
        // and record 8 at 4.5 s * 4.5 = 20.25.
        EXPECT_FLOAT_EQ(note->Position().x, (0.5f + 0.5f * id) * 4.5f) << id;
        EXPECT_EQ(note->GetGameObject()->GetTransform().GetParent(), &ctrl->GetTransform());
    }
    EXPECT_EQ(ctrl->NoteLook().id, 40101);

    // A short score is built whole.
    ctrl->OnDestroyObj();
    SetScore(PlainScore(3));
    EXPECT_EQ(Init(), 1);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
    // CreateIndex stops at the number of records, not at the window of eight.
    EXPECT_EQ(ctrl->CreateIndex(), 3);
}

TEST_F(NoteCtrlTest, SetUpWithAnotherKindOfTableBuildsNothingAndDoesNotCallBack) {
    // The score has records, so an empty dictionary below can only come from the table being
    // turned down, not from having nothing to build.
    SetScore(PlainScore(4));
    int called = 0;
    ctrl->OnInit(dravo::TableRef(&Look(40101)), engine::Action<>::FromLambda([&called] { ++called; }));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(ctrl->AllPlatformDic().empty());
    ctrl->OnInit(dravo::TableRef(), engine::Action<>::FromLambda([&called] { ++called; }));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(ctrl->AllPlatformDic().empty());
}

TEST_F(NoteCtrlTest, EachKindBuildsItsPlatform) {
    struct Case {
        int t;
        float p;
        size_t entities;  // registered for the record; 0: nothing built
        bool isShort;
        float tilt;       // degrees about x
        float y;
    };
    // Kind 5 leans by the side of the road: p 300 gives +45 degrees, while 100 and the exact
    // centre 256 both give -45. Kind 2 registers nine entities under one id, and the checks below
    // read its first one, which is level and at road height.
    const Case cases[] = {
        {0, 256, 1, true, 0, 0},     {1, 256, 1, true, 0, 0},     {2, 256, 9, true, 0, 0},
        {3, 256, 1, false, 0, 0},    {4, 256, 1, true, 0, 0},     {5, 300, 1, true, 45, 0.25f},
        {5, 256, 1, true, -45, 0.25f}, {5, 100, 1, true, -45, 0.25f}, {6, 256, 1, false, 0, 0},
        {7, 256, 1, true, 0, 0},     {8, 256, 1, true, 0, 0},     {9, 256, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " p " << c.p);
        MusicScore r = Record(1, c.t, 1000, c.p);
        // Each kind gets an end time one second after its start, which a kind 2 record needs to
        // spread its steps over.
        r.et = 2000;
        SetScore({r});
        ASSERT_EQ(Init(), 1);
        // Entry looks the id up with at(), so a record that built nothing has to be asked for
        // through Has. Init still made its one callback for kind 9.
        if (c.entities == 0) {
            EXPECT_FALSE(Has(1));
        } else {
            ASSERT_EQ(Entry(1).size(), c.entities);
            NoteEntity* note = Platform(1);
            EXPECT_EQ(note->IsShort, c.isShort);
            EXPECT_EQ(note->NoteType(), c.t);
            ExpectTurnedAboutX(note->GetGameObject()->GetTransform().Rotation(), c.tilt);
            EXPECT_NEAR(note->Position().y, c.y, 1e-5f);
            EXPECT_EQ(note->m_AnimType, c.t == 4 ? dravo::GlobalEnum::NoteAnimType::LateralMovement
                                                 : dravo::GlobalEnum::NoteAnimType::None);
        }
        // Every case uses record id 1 again, so the road is taken down before the next set-up.
        ctrl->OnDestroyObj();
    }
}

TEST_F(NoteCtrlTest, SpiralGeneratesNineTurnsFromStartToEnd) {
    const glm::vec3 s{10, 0, 0.5f}, e{18, 0, 0.5f};
    // Eight parts need nine points, both ends included. Each part turns 360 / 8 = 45 degrees and
    // moves (18 - 10) / 8 = 1 along x.
    auto points = NoteCtrl::GenerateSpiral(s, e, 1.5f, 8);
    ASSERT_EQ(points.size(), 9u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].rotation.x, 45.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(points[i].position.x, 10.0f + static_cast<float>(i)) << i;
    }
    // Bottom at road height, the top a full diameter up, first out towards -z, closing where it began.
    EXPECT_NEAR(points[0].position.y, 0.0f, 1e-5f);
    // The figures fit a circle of radius 1.5 centred 1.5 up, entered at -90 degrees and followed
    // downwards by 45 a point. Point 2 at -180 degrees lies at 0.5 - 1.5 = -1, point 6 at -360
    // degrees at 0.5 + 1.5 = 2.
    EXPECT_FLOAT_EQ(points[0].position.z, 0.5f);
    EXPECT_LT(points[1].position.z, 0.5f);
    EXPECT_FLOAT_EQ(points[2].position.z, -1.0f);
    EXPECT_NEAR(points[4].position.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(points[6].position.z, 2.0f);
    EXPECT_NEAR(points[8].position.y, 0.0f, 1e-5f);
    // z is kept to 5 decimals: cos(-3/4 pi) * 1.5 + 0.5.
    EXPECT_FLOAT_EQ(points[1].position.z, -0.56066f);
    // A negative part count must give an empty list rather than reach the division or a size made
    // from it.
    EXPECT_TRUE(NoteCtrl::GenerateSpiral(s, e, 1.5f, -1).empty());
}

TEST_F(NoteCtrlTest, SpiralRecordBuildsNineStepsDueThroughoutItsTime) {
    MusicScore r = Record(1, 2, 1000);
    r.et = 2000;
    r.i = 2;  // a star: only the first step carries it
    SetScore({r});
    ASSERT_EQ(Init(), 1);
    const auto& steps = Entry(1);
    ASSERT_EQ(steps.size(), 9u);
    // The expected places come from GenerateSpiral itself, whose shape the previous test pins with
    // numbers; this test proves which ends, radius and part count the track hands it. The clock
    // has not moved since Init, so the score points are still the same.
    auto points = NoteCtrl::GenerateSpiral(ctrl->OnGetScorePoint(1000, 256), ctrl->OnGetScorePoint(2000, 256), 1.5f, 8);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        auto* step = dynamic_cast<NoteEntity*>(steps[i]);
        ASSERT_NE(step, nullptr);
        // The 1000 ms of the record are cut into tenths and the steps take marks one to nine, 1100
        // to 1900. Their x is spread in eighths from 4.5 to 9 instead, so a step's due time is not
        // the time its x was worked out from.
        EXPECT_EQ(step->mScoreTable.st, 1100 + 100 * static_cast<int>(i));
        EXPECT_EQ(step->mScoreTable.et, 2000);
        EXPECT_EQ(step->ScoreId, 1);
        EXPECT_EQ(step->is_FirstScrew, i == 0);
        ExpectNear(step->Position(), points[i].position);
        // The last step is turned by 360 degrees, whose quaternion is the negative of no turn at
        // all; the helper's fabs makes either sign pass.
        ExpectTurnedAboutX(step->GetGameObject()->GetTransform().Rotation(), 45.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(steps.front()->Position().x, 4.5f);
    EXPECT_FLOAT_EQ(steps.back()->Position().x, 9.0f);
}

TEST_F(NoteCtrlTest, DiamondsFollowTheJumpArcFromThePreviousRecord) {
    // 4.5 units of road between the two: rounded to 4 parts, three diamonds inside.
    SetScore({Record(1, 0, 1000), Record(2, 1, 2000)});
    ASSERT_EQ(Init(), 1);
    NoteEntity* note = Platform(2);
    std::vector<TestDiamond*> diamonds;
    note->GetGameObject()->GetComponentsInChildren(diamonds);
    ASSERT_EQ(diamonds.size(), 3u);
    // One second of flight, gravity -2 * 4.5 / 1, starting 0.4 up with 4.5 upwards.
    const float heights[] = {1.24375f, 1.525f, 1.24375f};
    for (size_t i = 0; i < diamonds.size(); ++i) {
        glm::vec3 at = diamonds[i]->GetGameObject()->GetTransform().Position();
        EXPECT_NEAR(at.x, 4.5f + 1.125f * static_cast<float>(i + 1), 1e-4f) << i;
        // The heights are 0.4 + 4.5 t - 4.5 t * t. At t 0.25 that is 0.4 + 1.125 - 0.28125 =
        // 1.24375, at the middle 0.4 + 2.25 - 1.125 = 1.525.
        EXPECT_NEAR(at.y, heights[i], 1e-4f) << i;
        EXPECT_NEAR(at.z, 0.0f, 1e-5f) << i;
        EXPECT_EQ(diamonds[i]->inits, 1);
        ASSERT_NE(diamonds[i]->prop, nullptr);
        // The fixture loads prop rows 30001 and 30002, so the id shows which of them the diamonds
        // were set up with.
        EXPECT_EQ(diamonds[i]->prop->id, 30001);
    }
    // They ride with the platform.
    note->GetGameObject()->GetTransform().Translate({-2.0f, 0.0f, 0.0f});
    // The first diamond stood at 4.5 + 1.125 = 5.625, and being a child of the platform it moves
    // back by the same 2 units.
    EXPECT_NEAR(diamonds[0]->GetGameObject()->GetTransform().Position().x, 3.625f, 1e-4f);
}

TEST_F(NoteCtrlTest, DiamondsAcrossLanesAndFromTheStartPlatform) {
    struct Case {
        MusicScore prev;  // id 0: the start platform
        MusicScore note;
        size_t diamonds;
    };
    // From the start (x 0, z 0) to x 4.5 and z -1: 4.61 units, 5 parts; along the left edge 5.5035 units, 6.
    const Case cases[] = {
        {Record(0, 0, 0), Record(1, 1, 1000, 512), 4},
        {Record(1, 0, 1000, 0), Record(2, 1, 2223, 0), 5},
    };
    // The first case proves that the straight distance across the lanes counts: x alone is 4.5,
    // which rounds to 4 parts and 3 diamonds, while 4.61 rounds to 5 parts and 4 diamonds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.id);
        std::vector<MusicScore> list;
        // The id 0 entry only marks the start platform. It stays out of the score, because set-up
        // registers that platform under 0 by itself, where Entry finds it below.
        if (c.prev.id != 0) list.push_back(c.prev);
        list.push_back(c.note);
        SetScore(list);
        ASSERT_EQ(Init(), 1);
        std::vector<TestDiamond*> diamonds;
        Platform(c.note.id)->GetGameObject()->GetComponentsInChildren(diamonds);
        EXPECT_EQ(diamonds.size(), c.diamonds);
        glm::vec3 from = Entry(c.prev.id).front()->Position(), to = Platform(c.note.id)->Position();
        for (size_t i = 0; i < diamonds.size(); ++i) {
            // The diamonds split the way evenly without sitting on either platform: four of them
            // stand at 0.2, 0.4, 0.6 and 0.8 of it.
            float u = static_cast<float>(i + 1) / static_cast<float>(c.diamonds + 1);
            glm::vec3 at = diamonds[i]->GetGameObject()->GetTransform().Position();
            EXPECT_NEAR(at.z, from.z + u * (to.z - from.z), 1e-4f);
            EXPECT_GT(at.y, 0.4f);
        }
        ctrl->OnDestroyObj();
    }
}

TEST_F(NoteCtrlTest, LongPlatformCarriesFourDiamondsAlongItsLength) {
    SetScore({Record(1, 6, 1000)});
    ASSERT_EQ(Init(), 1);
    NoteEntity* note = Platform(1);
    ASSERT_FLOAT_EQ(note->LenghtZ(), 4.0f);
    std::vector<TestDiamond*> diamonds;
    note->GetGameObject()->GetComponentsInChildren(diamonds);
    ASSERT_EQ(diamonds.size(), 4u);
    // The platform reaches 2 units to each side of its middle, so the outer diamonds stay 0.2
    // inside the ends. The side towards -z is filled first.
    const float z[] = {-0.8f, -1.8f, 0.8f, 1.8f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(diamonds[i]->GetGameObject()->GetTransform().LocalPosition().z, z[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(diamonds[i]->GetGameObject()->GetTransform().LocalPosition().y, 0.5f);
    }
}

TEST_F(NoteCtrlTest, ObstructedPlatformGetsItsBarrierRowsFromD) {
    struct Case {
        std::vector<int32_t> d;
        std::vector<float> z;  // local z of the barriers, in list order
    };
    // The first number of d counts barriers towards +z, the second those towards -z, each row one
    // unit apart starting at 1. So {2, 1} gives 1 and 2, then -1.
    const Case cases[] = {
        {{2, 1}, {1.0f, 2.0f, -1.0f}},
        {{0, 3}, {-1.0f, -2.0f, -3.0f}},
        {{0, 0}, {}},
        {{1}, {}},  // too short: the platform alone
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d.size());
        MusicScore r = Record(1, 7, 1000);
        r.d = c.d;
        SetScore({r});
        ASSERT_EQ(Init(), 1);
        const auto& list = Entry(1);
        // The platform comes first in the entry and its barriers follow; Platform relies on that
        // by taking the front.
        ASSERT_EQ(list.size(), 1 + c.z.size());
        EXPECT_NE(dynamic_cast<NoteEntity*>(list[0]), nullptr);
        for (size_t i = 0; i < c.z.size(); ++i) {
            auto* barrier = dynamic_cast<dravo::BarrierEntity*>(list[i + 1]);
            ASSERT_NE(barrier, nullptr);
            EXPECT_EQ(barrier->ScoreId, 1);
            EXPECT_EQ(barrier->GetGameObject()->GetTransform().GetParent(), &list[0]->GetGameObject()->GetTransform());
            EXPECT_FLOAT_EQ(barrier->GetGameObject()->GetTransform().LocalPosition().z, c.z[i]);
        }
        ctrl->OnDestroyObj();
    }
}

TEST_F(NoteCtrlTest, ScenePartsComeWithTheControllerAndPlatformsUseThem) {
    EXPECT_EQ(dravo::INotePlatformHost::Current, ctrl);
    ASSERT_EQ(ctrl->RoundMeshes.size(), 6u);
    // Checking the first and last name pins the order of the list, not just its size.
    EXPECT_EQ(ctrl->RoundMeshes[0]->Name(), "Pedal_Round");
    EXPECT_EQ(ctrl->RoundMeshes[5]->Name(), "Pedal_stress");
    ASSERT_NE(ctrl->ShareMaterial(), nullptr);
    SetScore({Record(1, 0, 1000)});
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(Platform(1)->PedalRenderer->SharedMaterial(), ctrl->ShareMaterial());
    engine::GameObject::DestroyImmediate(ctrl->GetGameObject());
    EXPECT_EQ(dravo::INotePlatformHost::Current, nullptr);
    // The object behind ctrl was destroyed at once, so the fixture's pointer is cleared rather
    // than left dangling.
    ctrl = nullptr;
}
