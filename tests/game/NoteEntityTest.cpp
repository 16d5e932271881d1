#include <cmath>
#include <optional>

#include "PlatformTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/render/ColorPacking.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

using dravo::NoteEntity;
using engine::Color;
using NoteState = dravo::GlobalEnum::NoteState;
using ScoreState = dravo::GlobalEnum::ScoreState;

namespace {

// Gives null when the child is missing, but expects a mesh filter on a child that exists. The
// pointer is borrowed from the filter's shared mesh, so it must not outlive the platform's hold on
// it.
engine::Mesh* LayerMesh(NoteEntity& note, const char* path) {
    engine::Transform* t = note.GetGameObject()->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh().get() : nullptr;
}

// What the shader reads back from a layer's first vertex colour.
void Decode(const engine::Mesh& mesh, Color& primary, Color& secondary, float& alpha) {
    // front needs at least one vertex. A failed ASSERT leaves only this helper, so the caller goes
    // on with whatever values it passed in.
    ASSERT_GT(mesh.VertexCount(), 0);
    const Color& c = mesh.Colors().front();
    for (const Color& v : mesh.Colors()) ASSERT_EQ(v, c);  // every vertex carries the same pair
    engine::UnpackTwoColors(c, primary, secondary);
    alpha = c.a;
}

// A colour as it lands in the vertex stream: linear, 8 bits a channel.
Color Quantised(const std::vector<float>& gamma) {
    Color lin = Color{gamma[0], gamma[1], gamma[2], 1.0f}.GammaToLinear();
    // Adding 0.5 before the cut to int rounds to the nearest of the 255 steps: a linear 0.5
    // becomes 128 / 255, about 0.502. Expected colours go through the same loss as the stored
    // ones, so the comparison can stay tight.
    auto q = [](float v) { return static_cast<float>(static_cast<int>(v * 255.0f + 0.5f)) / 255.0f; };
    return {q(lin.r), q(lin.g), q(lin.b), 1.0f};
}

std::string StateOf(NoteEntity& note) { return note.m_Animator->GetCurrentAnimatorStateInfo().name; }

}  // namespace

TEST_F(PlatformTest, TemplatesCarryEveryPartThePlatformsUse) {
    struct Case {
        const char* pool;
        bool isShort;
        float length;
        std::vector<const char*> children;
    };
    const Case cases[] = {
        {"ShortNote", true, 1.0f, {"None_/Pedal", "None_/Pedal_Light", "None_/Pedal_Round", "None_/Pedal_Click"}},
        {"LongNote", false, 4.0f, {"None_/Pedal", "None_/Pedal_Round", "None_/Pedal_Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        // Kinds 0 and 3 stand for a short and a long platform here, so the record agrees with the
        // pool it is used with.
        NoteEntity* note = Make(c.pool, Record(3, c.isShort ? 0 : 3, 1000));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->IsShort, c.isShort);
        for (const char* path : c.children) {
            engine::Transform* t = note->GetGameObject()->GetTransform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            EXPECT_NE(t->GetGameObject()->GetComponent<engine::MeshRenderer>(), nullptr) << path;
        }
        EXPECT_NE(note->mPedalMR, nullptr);
        EXPECT_NE(note->mPedalClick, nullptr);
        EXPECT_NE(note->mPedalRound, nullptr);
        EXPECT_NEAR(note->LenghtZ(), c.length, 1e-4f);
        ASSERT_NE(note->m_Animator, nullptr);
        // The landing tests below read these names back from the animator, so a clip renamed in a
        // template shows up here first.
        for (const char* s : {"Pedal01_Idle", "Pedal02_Idle", "Pedal01_Click02", "Pedal01_Click03", "Pedal01_Click04",
                              "Pedal01_Click05"})
            EXPECT_TRUE(note->m_Animator->HasState(s)) << s;
    }
    NoteEntity* plain = Make("ShortNote", Record(4, 0, 1000));
    EXPECT_NE(plain->MeshRound->SharedMesh()->Name().find("Pedal_Round"), std::string::npos);
    auto* barrier = Make<dravo::BarrierEntity>("BarrierNote", Record(5, 7, 1000));
    ASSERT_NE(barrier, nullptr);
    EXPECT_NE(barrier->mPedalMR, nullptr);

    engine::GameObject* rings = Load("PedalRoundMeshes");
    ASSERT_NE(rings, nullptr);
    // The child order matters as well as the count: the controller's RoundMeshes are expected in
    // this order, with Pedal_Round at 0 and Pedal_stress at 5.
    ASSERT_EQ(rings->GetTransform().ChildCount(), 6);
    EXPECT_EQ(rings->GetTransform().GetChild(0)->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh()->Name(),
              "Pedal_Round");
    EXPECT_EQ(rings->GetTransform().GetChild(5)->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh()->Name(),
              "Pedal_stress");
}

TEST_F(PlatformTest, ClipsDriveTheLayerAlphasIntoTheVertexColours) {
    NoteEntity* note = Make("ShortNote", Record(1, 0, 5000));
    clock.playing = true;
    note->OnSetState(NoteState::Idle);
    note->OnJumpTrigger(false);
    EXPECT_EQ(StateOf(*note), "Pedal01_Click02");
    Steps(4);  // the flash is rising
    // Without this check the comparisons below could pass with every alpha still at zero and no
    // clip having run.
    EXPECT_GT(note->ClickAlphe, 0.0f);
    Color p, s;
    // Starts outside the range of an alpha, so a Decode that gives up early cannot pass for a real
    // reading.
    float alpha = -1;
    Decode(*LayerMesh(*note, "None_/Pedal_Click"), p, s, alpha);
    // Compared with the entity's own field rather than a fixed number, since the value depends on
    // how far the clip has got. What matters is that the animated alpha reached the mesh.
    EXPECT_FLOAT_EQ(alpha, note->TempClickAlphe);
    Decode(*LayerMesh(*note, "None_/Pedal_Round"), p, s, alpha);
    EXPECT_FLOAT_EQ(alpha, note->RoundColor);
}

TEST_F(PlatformTest, VertexColourEncodingRoundTripsOnTheTemplateMeshes) {
    NoteEntity* note = Make("ShortNote", Record(1, 0, 1000));
    const std::vector<float> primary{0.9f, 0.35f, 0.05f}, secondary{0.1f, 0.6f, 1.0f};
    for (const char* path : {"None_/Pedal_Click", "None_/Pedal_Light", "None_/Pedal_Round"}) {
        SCOPED_TRACE(path);
        engine::Mesh* mesh = LayerMesh(*note, path);
        std::vector<Color> cache;
        // The colours go in as gamma values and come back linear, so the encoder does the
        // conversion. The alpha is not packed and must come back exactly as given.
        NoteEntity::EncodeColorsToVertexColor(mesh, cache, {primary[0], primary[1], primary[2], 1},
                                              {secondary[0], secondary[1], secondary[2], 1}, 0.25f);
        EXPECT_EQ(cache.size(), static_cast<size_t>(mesh->VertexCount()));
        Color p, s;
        float alpha = 0;
        Decode(*mesh, p, s, alpha);
        EXPECT_COLOR_NEAR(p, Quantised(primary));
        EXPECT_COLOR_NEAR(s, Quantised(secondary));
        EXPECT_FLOAT_EQ(alpha, 0.25f);
    }
    // Each channel holds hi * 256 + lo over 65535: white over black is 255 * 256 / 65535.
    engine::Mesh* click = LayerMesh(*note, "None_/Pedal_Click");
    std::vector<Color> cache;
    NoteEntity::EncodeColorsToVertexColor(click, cache, {1, 1, 1, 1}, {0, 0, 0, 1}, 1.0f);
    // This also pins which colour takes the high byte: with the two swapped, red would be 255 /
    // 65535, about 0.004, instead of about 0.996.
    EXPECT_FLOAT_EQ(click->Colors()[0].r, 65280.0f / 65535.0f);
}

TEST_F(PlatformTest, PlainPlatformTakesItsClickColoursFromTheLookRowOfTheColourIndex) {
    const dravo::NoteTable& look = Look(40101);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // Set before Make, because the platform picks its look entry while it is being set up.
        Data().SetColorIndex(index);
        NoteEntity* note = Make("ShortNote", Record(1, 0, 1000));
        const dravo::NoteColor& entry = look.NoteClickList[static_cast<size_t>(index)];
        Color p, s;
        float alpha = 0;
        Decode(*LayerMesh(*note, "None_/Pedal_Click"), p, s, alpha);
        EXPECT_COLOR_NEAR(p, Quantised(entry.showColor));
        EXPECT_COLOR_NEAR(s, Quantised(entry.showEmissionColor));
        EXPECT_FLOAT_EQ(alpha, 1.0f);
        Decode(*LayerMesh(*note, "None_/Pedal_Light"), p, s, alpha);
        // The light layer stays white over black for each of the three indexes; only the click
        // layer follows the scheme.
        EXPECT_COLOR_NEAR(p, Color::White());
        EXPECT_COLOR_NEAR(s, Color::Black());
        // Returned in each round, so the loop does not hold three platforms out of the pool at
        // once.
        note->DestroyObj();
    }
}

TEST_F(PlatformTest, LongPlatformColoursItsBodyBlockAndFollowsTheSchemeChange) {
    const dravo::NoteTable& look = Look(40102);
    // A look colour may have three or four numbers; a missing alpha counts as opaque.
    auto rgba = [](const std::vector<float>& v) { return Color{v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f}; };
    const int color = engine::ShaderProperty::ToID("_Color"), emission = engine::ShaderProperty::ToID("_EmissionColor");
    Data().SetColorIndex(1);
    NoteEntity* note = Make("LongNote", Record(2, 3, 1000));
    // These colours are read from the renderer and not from the vertex stream, so they are
    // compared as the table gives them, without Quantised.
    EXPECT_COLOR_NEAR(note->mPedalMR->EffectiveColor(0, color), rgba(look.NoteList[1].showColor));
    EXPECT_COLOR_NEAR(note->mPedalMR->EffectiveColor(0, emission), rgba(look.NoteList[1].showEmissionColor));
    EXPECT_COLOR_NEAR(note->mPedalClick->EffectiveColor(0, color), rgba(look.NoteClickList[1].showColor));
    EXPECT_EQ(note->mPedalRound->SharedMaterial()->Name(), look.PedalRoundMat);

    Data().OnChangeColorIndex();  // to 2, tweened over the change time
    Steps(5);
    Color mid = note->mPedalMR->EffectiveColor(0, color);
    // Five steps are 0.1 s, still inside the change time, so a colour that jumped straight to the
    // new entry would fail here.
    EXPECT_NE(mid, rgba(look.NoteList[2].showColor));
    // One step is 0.02 s. The cast drops a fraction of a step, and the two extra steps make up for
    // it so that the tween has ended.
    Steps(static_cast<int>(Data().ChangeColorTime() / 0.02f) + 2);
    EXPECT_COLOR_NEAR(note->mPedalMR->EffectiveColor(0, color), rgba(look.NoteList[2].showColor));
}

TEST_F(PlatformTest, LandingNearTheCentreIsPerfectAndElsewhereGreat) {
    struct Case {
        float offset;
        ScoreState judgement;
        const char* click;
    };
    // The limit of 0.1 belongs to Perfect and counts the same to both sides; 0.11 is just past it.
    const Case cases[] = {{0.0f, ScoreState::Perfect, "Pedal01_Click02"},
                          {0.1f, ScoreState::Perfect, "Pedal01_Click02"},
                          {-0.1f, ScoreState::Perfect, "Pedal01_Click02"},
                          {0.11f, ScoreState::Great, "Pedal01_Click03"},
                          {-0.4f, ScoreState::Great, "Pedal01_Click03"}};
    std::vector<ScoreState> heard;
    auto sub = dravo::EventManager::OnUpdatesScore.Subscribe(
        engine::Action<ScoreState>::FromLambda([&](ScoreState s) { heard.push_back(s); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        heard.clear();
        // p 256 puts the platform at z 0, so the distance from the actor is exactly the offset of
        // the case and 0.1 meets the limit without rounding error.
        NoteEntity* note = Make("ShortNote", Record(6, 0, 0, 256.0f));
        note->OnSetState(NoteState::Idle);
        actor.position = {0.0f, 0.0f, note->Position().z + c.offset};
        note->OnJumpTrigger(true);
        // The list is cleared for each case, so this also proves that one landing raises one
        // judgement and not two.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.judgement);
        EXPECT_EQ(note->m_State, NoteState::Transparent);
        EXPECT_EQ(StateOf(*note), c.click);
        note->DestroyObj();
    }
}

TEST_F(PlatformTest, LaterSpiralStepsScoreNothingButStillClick) {
    int scores = 0;
    auto sub = dravo::EventManager::OnUpdatesScore.Subscribe(
        engine::Action<ScoreState>::FromLambda([&](ScoreState) { ++scores; }));
    NoteEntity* step = Make("ShortNote", Record(7, 2, 1200));
    // Half a unit off the centre is outside the Perfect range, hence the Great clip below even
    // though nothing is scored.
    actor.position = step->Position() + glm::vec3(0, 0, 0.5f);
    step->OnJumpTrigger(false);
    EXPECT_EQ(scores, 0);
    EXPECT_EQ(StateOf(*step), "Pedal01_Click03");
    NoteEntity* lng = Make("LongNote", Record(8, 3, 1200));
    actor.position = lng->Position();
    // The long platform scores once and has a click of its own: dead centre gives Pedal01_Click05,
    // where a short one would play Pedal01_Click02.
    lng->OnJumpTrigger(true);
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(StateOf(*lng), "Pedal01_Click05");
}

TEST_F(PlatformTest, SideEffectsOfTheRecord) {
    int pulses = 0, colourChanges = 0;
    auto a = dravo::EventManager::OnSceneFeedback.Subscribe(engine::Action<>::FromLambda([&] { ++pulses; }));
    auto b = dravo::EventManager::OnChangeColor.Subscribe(engine::Action<>::FromLambda([&] { ++colourChanges; }));
    dravo::MusicScore r = Record(9, 0, 1000);
    r.e = 1;
    r.b = 1;
    NoteEntity* note = Make("ShortNote", r);
    actor.position = note->Position() + glm::vec3(0, 0, 0.6f);  // a Great still changes the colours
    note->OnJumpTrigger(true);
    EXPECT_EQ(pulses, 1);
    EXPECT_EQ(colourChanges, 1);
    EXPECT_EQ(Data().ColorIndex(), 1);
    // A second landing on the same platform moves the index on again, from 1 to 2, so the change
    // is tied to the landing and not used up by the first one.
    note->OnJumpTrigger(true);
    EXPECT_EQ(Data().ColorIndex(), 2);
}

TEST_F(PlatformTest, PositionsFollowTheRunClockAndTheRecord) {
    const float speed = Data().NoteMoveSpeed();
    ASSERT_FLOAT_EQ(speed, 4.5f);
    // With the clock at 1 s, a record due at 3000 ms is 2 s away, which is where the 2.0f in the
    // expected positions comes from.
    clock.timer = 1.0f;
    struct Case {
        float p;
        float z;
    };
    for (Case c : {Case{256.0f, 0.0f}, Case{0.0f, 1.0f}, Case{600.0f, -1.0f}, Case{-5.0f, 1.0f}, Case{128.0f, 0.5f}}) {
        SCOPED_TRACE(c.p);
        NoteEntity* note = Make("ShortNote", Record(10, 0, 3000, c.p));
        note->OnSetState(NoteState::Idle);
        EXPECT_NEAR(note->Position().x, speed * 2.0f, 1e-4f);
        EXPECT_NEAR(note->Position().y, 0.0f, 1e-6f);
        EXPECT_NEAR(note->Position().z, c.z, 1e-5f);
        note->DestroyObj();
    }

    // Flying in: starts the fly-in distance beyond where it stood the fly-in time ago, and lands on
    // its own place on the moving road, so it still reaches the actor exactly at its start time.
    NoteEntity* note = Make("ShortNote", Record(11, 0, 3000));
    note->OnSetState(NoteState::InitialSprint);
    // The road place 2 s ahead is 9 units out; the platform starts further back in time by the
    // fly-in time and further out by the fly-in distance.
    float start = speed * (2.0f - Data().SpeedUpTime()) + Data().SpeedUpMaxPos();
    EXPECT_NEAR(note->Position().x, start, 1e-4f);
    EXPECT_TRUE(note->m_IsSprint);
    Steps(3);  // paused: nothing moves
    EXPECT_NEAR(note->Position().x, start, 1e-4f);
    clock.playing = true;
    for (float speedUp : {1.0f, 0.1f}) {  // whatever the fly-in speed
        SCOPED_TRACE(speedUp);
        // The first round goes on with the platform already checked above. The second takes a new
        // one with the same start time, and as the timer has not moved it begins from the same
        // place.
        NoteEntity* fly = speedUp == 1.0f ? note : Make("ShortNote", Record(15, 0, 3000));
        // Changed before the new platform enters the sprint. At a tenth of the speed it needs more
        // steps, and must still come down on the road's own place.
        fly->m_SprintSpeed *= speedUp;
        if (fly != note) fly->OnSetState(NoteState::InitialSprint);
        int steps = 0;
        // The limit of 500 steps, 10 s, turns a platform that does not arrive into a failed ASSERT
        // instead of an endless loop.
        while (fly->m_IsSprint && steps < 500) {
            Steps(1);
            ++steps;
        }
        ASSERT_FALSE(fly->m_IsSprint);
        // The clock stands still here, so the road's own place is where x was after `steps` steps.
        EXPECT_NEAR(fly->Position().x, speed * (2.0f - steps * 0.02f), 1e-3f);
        float x = fly->Position().x;
        Steps(10);
        // Once landed it moves at road speed again: ten steps are 0.2 s, or 0.9 units.
        EXPECT_NEAR(fly->Position().x, x - speed * 0.2f, 1e-3f);
    }
}

TEST_F(PlatformTest, PlatformPastTheDestroyLineAsksToBeReturned) {
    std::vector<int> asked;
    auto sub = dravo::EventManager::OnReturnPlatformNotify.Subscribe(
        engine::Action<int>::FromLambda([&](int id) { asked.push_back(id); }));
    clock.playing = true;
    clock.timer = 0.0f;
    // At x = -5.95 one fixed step (0.09 at 4.5 per second) takes it past -6.
    NoteEntity* note = Make("ShortNote", Record(12, 0, 0));
    note->OnSetState(NoteState::Idle);
    // Moved by hand after OnSetState, because entering Idle places a plain platform from its
    // record and would put it back at x 0.
    note->GetGameObject()->GetTransform().SetPosition({-5.95f, 0, 0});
    Steps(1);
    ASSERT_EQ(asked, std::vector<int>{12});
    // Counted after the notice was heard: the platform only asks, and goes back to its pool when
    // DestroyObj is called.
    size_t before = InPool("ShortNote");
    note->DestroyObj();
    EXPECT_EQ(InPool("ShortNote"), before + 1);
    EXPECT_FALSE(note->GetGameObject()->ActiveSelf());
}

TEST_F(PlatformTest, SwayingPlatformTurnsAtTheEdgesEvenWhilePaused) {
    NoteEntity* note = Make("ShortNote", Record(13, 4, 1000, 256.0f));
    note->OnSetState(NoteState::Idle);
    ASSERT_EQ(note->m_AnimType, dravo::GlobalEnum::NoteAnimType::LateralMovement);
    clock.playing = false;
    float maxZ = -10, minZ = 10;
    // 400 steps are 8 s, or 4 units of sway at 0.5 per second. From the middle to one edge and
    // across to the other takes 0.8 + 1.6 = 2.4, so both turns are seen.
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        maxZ = std::max(maxZ, note->Position().z);
        minZ = std::min(minZ, note->Position().z);
    }
    EXPECT_GE(maxZ, 0.8f);
    // The turn comes after the edge has been reached, so it may overshoot by up to one step, 0.5 *
    // 0.02 = 0.01.
    EXPECT_LT(maxZ, 0.8f + 0.5f * 0.02f + 1e-4f);
    EXPECT_LE(minZ, -0.8f);
    EXPECT_GT(minZ, -0.8f - 0.5f * 0.02f - 1e-4f);
}

TEST_F(PlatformTest, SpiralStepsFlyInFromWhereTheTrackPutThemAndKeepTheirPlaceOnARevive) {
    NoteEntity* step = Make("ShortNote", Record(14, 2, 3000));
    const glm::vec3 placed{30.0f, 1.2f, -0.7f};
    step->GetGameObject()->GetTransform().SetPosition(placed);
    step->OnSetState(NoteState::InitialSprint);
    // The end is the placed x without the fly-in distance, plus the road covered during the fly-in
    // time. A plain platform obeys the same relation: its start of 4.5 * (2 - time) + distance
    // leads back to 9.
    EXPECT_FLOAT_EQ(step->m_SprintEndPos,
                    placed.x - Data().SpeedUpMaxPos() + step->m_MoveSpeed * Data().SpeedUpTime());
    EXPECT_EQ(step->Position(), placed);
    clock.playing = true;
    Steps(30);
    glm::vec3 now = step->Position();
    EXPECT_FALSE(step->m_IsSprint);
    EXPECT_FLOAT_EQ(now.y, placed.y);
    EXPECT_FLOAT_EQ(now.z, placed.z);
    clock.timer = 0.0f;
    // Entering Idle must not work the place out from the record again: at timer 0 a start of 3000
    // ms would put x at 13.5, and the step would lose its height in the spiral.
    step->OnSetState(NoteState::Idle);
    EXPECT_EQ(step->Position(), now);
}
