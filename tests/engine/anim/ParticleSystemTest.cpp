/*
 * Runs particle systems with known bursts, rates and lifetimes and checks the particle counts,
 * positions and colours that result. Systems made by the fixture start out silent, so a test first
 * adds the emission it wants, then calls Play, and then steps time by Tick or by world frames.
 * Playing state, emission and living particles are checked apart from one another, since a system
 * may have stopped emitting and still count as playing. Later tests cover parent and child
 * systems, draw order, templates and the two simulation spaces.
 */
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

class ParticleSystemTest : public WorldTest {
protected:
    // Makes a system that emits nothing by itself: no rate, no loop, no start on awake. The cycle
    // lasts 1 s and particles live 0.5 s unless a test changes that.
    ParticleSystem* Make(const char* name = "Fx", Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Main().playOnAwake = false;
        ps->Main().loop = false;
        ps->Main().duration = 1.0f;
        ps->Main().startLifetime = 0.5f;
        ps->Emission().rateOverTime = 0.0f;
        // The component existed before these settings were made, so it is taken back to time 0
        // with no particles and not playing.
        ps->Rewind(false);
        return ps;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, BurstsAndRatesEmitTheirCounts) {
    ParticleSystem* ps = Make();
    ps->Emission().bursts.push_back({0.0f, 30.0f});
    ps->Emission().bursts.push_back({0.25f, 5.0f, 2, 0.1f});  // at 0.25 and 0.35
    // A lifetime longer than the test keeps particles from dying, so the count equals the number
    // emitted so far.
    ps->Main().startLifetime = 5.0f;
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    ps->Tick(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 30);
    // Time is now 0.3, past the first pass of the second burst at 0.25 but not the repeat at 0.35,
    // so 5 join the 30.
    ps->Tick(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 35);
    ps->Tick(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 40);

    ParticleSystem* rate = Make("Rate");
    rate->Emission().rateOverTime = 20.0f;
    rate->Main().startLifetime = 5.0f;
    rate->Play();
    for (int i = 0; i < 60; ++i) rate->Tick(1.0f / 60.0f);  // one second, the whole (non-looping) cycle
    // A rate of 20 over a 1 s cycle gives 20. The margin of one covers rounding in the sum of
    // sixty small steps.
    EXPECT_NEAR(rate->ParticleCount(), 20, 1);
    for (int i = 0; i < 60; ++i) rate->Tick(1.0f / 60.0f);
    EXPECT_NEAR(rate->ParticleCount(), 20, 1);  // no emission after the cycle
    EXPECT_FALSE(rate->IsEmitting());

    ParticleSystem* capped = Make("Capped");
    // The limit cuts the burst short: of the 30 requested, 7 appear.
    capped->Main().maxParticles = 7;
    capped->Emission().bursts.push_back({0.0f, 30.0f});
    capped->Play();
    capped->Tick(0.1f);
    EXPECT_EQ(capped->ParticleCount(), 7);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndTheSystemStops) {
    ParticleSystem* ps = Make();
    ps->Emission().bursts.push_back({0.0f, 10.0f});
    ps->Play();
    ps->Tick(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    // At 0.4 s the particles are still below their lifetime of 0.5 s, so none may be missing yet.
    ps->Tick(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Tick(0.15f);  // 0.55 s: past the 0.5 s lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);
    // This brings the time to 1.05 s, past the 1 s duration. Stopping needs both the end of the
    // cycle and no living particles.
    ps->Tick(0.5f);  // the cycle is over and nothing is left
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, StopPauseAndRewind) {
    ParticleSystem* ps = Make();
    ps->Main().loop = true;
    ps->Emission().bursts.push_back({0.0f, 10.0f});
    ps->Play();
    ps->Tick(0.1f);
    ps->Stop();  // emitting ends, the particles live on
    EXPECT_FALSE(ps->IsEmitting());
    // A system with living particles still counts as playing after it has stopped emitting.
    EXPECT_TRUE(ps->IsPlaying());
    ps->Tick(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Pause();
    // One second is twice the lifetime, so finding all ten particles afterwards shows that a
    // paused system does not age them.
    ps->Tick(1.0f);
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_EQ(ps->ParticleCount(), 10);
    // Clearing removes the particles at once and also ends the pause, which leaves the system
    // stopped.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());

    // A looping burst fires again every cycle.
    ps->Main().startLifetime = 10.0f;
    ps->Play();
    // Ten particles from each of the three cycles add up to 30, because the lifetime of 10 s
    // outlasts them all.
    for (int i = 0; i < 25; ++i) ps->Tick(0.1f);  // 2.5 s: cycles start at 0, 1 and 2
    EXPECT_EQ(ps->ParticleCount(), 30);
    ps->Rewind();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps->Time(), 0.0f);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Each run uses a new system, so nothing carries over between seeds. The seed has to be set
    // before Simulate, because emission draws its random speeds and positions from it.
    auto run = [this](uint32_t seed) {
        ParticleSystem* ps = Make("Seeded");
        ps->Shape().shape = ParticleShape::Sphere;
        ps->Main().startSpeed = MinMaxCurve(1.0f, 3.0f);
        ps->Main().startLifetime = 5.0f;
        ps->Emission().bursts.push_back({0.0f, 5.0f});
        ps->SetRandomSeed(seed);
        // Simulate moves the system forward by the given time without Play and leaves it paused,
        // so the positions stay put while they are copied.
        ps->Simulate(0.5f);
        EXPECT_TRUE(ps->IsPaused());
        std::vector<glm::vec3> out;
        for (auto& p : ps->Particles()) out.push_back(p.position);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 5u);
    // The comparison is exact, without a tolerance: equal seeds must repeat the same draws in the
    // same order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (auto& p : a) {
        // The slowest particle travels 1 * 0.5 = 0.5 from the centre at least, and the fastest
        // ends at most 1 + 3 * 0.5 = 2.5 away. The bounds leave 0.01 for rounding.
        float d = glm::length(p);
        EXPECT_GT(d, 0.49f);  // moved outwards at 1 to 3 units a second for 0.5 s, from inside radius 1
        EXPECT_LT(d, 2.51f);
    }
}

TEST_F(ParticleSystemTest, ColourIsTheStartColourTimesTheLifetimeGradient) {
    ParticleSystem* ps = Make();
    ps->Main().startLifetime = 1.0f;
    ps->Main().startColor = Color{1, 0.5f, 0, 1};
    Gradient fade;
    // Colour and alpha fall together from 1 to 0 over a particle's life, so a single factor
    // applies to all channels.
    fade.SetKeys({{Color::White(), 0}, {Color::Black(), 1}}, {{1, 0}, {0, 1}});
    ps->ColorOverLifetime().enabled = true;
    ps->ColorOverLifetime().color = fade;
    // Emit creates a particle straight away, even though the system is not playing yet.
    ps->Emit(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    ps->Play();
    // A quarter of the 1 s lifetime gives a factor of 0.75, which turns the green of 0.5 into
    // 0.375.
    ps->Tick(0.25f);
    Color c = ps->ParticleColor(ps->Particles()[0]);
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.g, 0.375f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f, 1e-5f);
    // The colour is worked out when asked for and the start colour stays stored unchanged, so
    // switching the module off brings it back without another tick.
    ps->ColorOverLifetime().enabled = false;
    EXPECT_EQ(ps->ParticleColor(ps->Particles()[0]), (Color{1, 0.5f, 0, 1}));

    // A gradient start colour is read along the cycle.
    ParticleSystem* g = Make("Gradient start");
    Gradient ramp;
    ramp.SetKeys({{Color::Black(), 0}, {Color::White(), 1}}, {});
    g->Main().startColor = ramp;
    // The burst comes halfway through the 1 s cycle, where the ramp from black to white stands at
    // 0.5.
    g->Emission().bursts.push_back({0.5f, 1.0f});
    g->Play();
    // The loop runs on to 0.6 s, but the particle keeps the start colour it was given when it was
    // emitted.
    for (int i = 0; i < 6; ++i) g->Tick(0.1f);
    ASSERT_EQ(g->ParticleCount(), 1);
    EXPECT_NEAR(g->Particles()[0].startColor.r, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, ChildrenFollowAndRenderersSortAndDrawQuads) {
    ParticleSystem* root = Make("Fx_1");
    ParticleSystem* child = Make("Glow", &root->GetTransform());
    root->Emission().bursts.push_back({0.0f, 4.0f});
    child->Emission().bursts.push_back({0.0f, 2.0f});
    root->GetTransform().SetPosition({0, 0, 5});
    // Playing the root also plays the child system below it, and Stop further down reaches it in
    // the same way.
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    Frames(1);  // ticked by the world
    EXPECT_EQ(root->ParticleCount(), 4);
    EXPECT_EQ(child->ParticleCount(), 2);

    // The lower sorting order is drawn first, so the root's entry is expected at index 0 and the
    // child's at index 1.
    child->GetRenderer()->SetSortingOrder(20);
    root->GetRenderer()->SetSortingOrder(10);
    GameObject* cam = GameObject::Create("Cam");
    auto* c = cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -5});
    RenderScene scene;
    scene.Collect(*c);
    ASSERT_EQ(scene.Transparent().size(), 2u);
    EXPECT_EQ(scene.Transparent()[0].renderer, root->GetRenderer());
    // Each particle is a quad of four vertices, so four particles make 16.
    EXPECT_EQ(scene.Transparent()[0].mesh->VertexCount(), 16);
    EXPECT_EQ(scene.Transparent()[1].sortingOrder, 20);

    root->Stop();
    EXPECT_FALSE(child->IsEmitting());
    // Deactivating the root takes the child with it, and both drop their particles, so neither
    // shows old ones when it is used again.
    root->GetGameObject()->SetActive(false);  // parked: nothing left in flight
    EXPECT_EQ(root->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TemplatesDescribeTheModules) {
    // Registration comes first, since the template names its components by type.
    RegisterAnimComponents();
    // A pair of numbers for the lifetime is a range from which each particle draws its own value.
    // Describing the colour over lifetime also switches that module on.
    ASSERT_TRUE(AssetLoader::Instance().RegisterTemplate("Fx_3", R"({
        "name": "Fx_3",
        "components": [{"type": "ParticleSystem", "duration": 0.5, "loop": false, "startLifetime": [0.2, 0.4],
                        "startColor": "#FF0000", "startSpeed": 2, "seed": 42,
                        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
                        "shape": {"shape": "Circle", "radius": 0.3},
                        "colorOverLifetime": {"mode": "Gradient", "colorKeys": [[0, "white"], [1, "white"]],
                                              "alphaKeys": [[0, 1], [1, 0]]}},
                       {"type": "ParticleSystemRenderer", "sortingOrder": 4}]
    })"));
    GameObject* fx = AssetLoader::Instance().LoadSync<Template>("Fx_3")->Instantiate();
    auto* ps = fx->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->RandomSeed(), 42u);
    EXPECT_EQ(ps->Main().startColor.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(ps->ColorOverLifetime().enabled);
    EXPECT_EQ(ps->GetRenderer()->SortingOrder(), 4);
    EXPECT_TRUE(ps->IsPlaying());  // plays on awake by default
    // One frame is enough for the burst at time 0 and far shorter than the smallest lifetime of
    // 0.2 s, so all twelve are alive.
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    for (auto& p : ps->Particles()) {
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.4f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);  // a flat circle
    }
    // The last particle is gone by about 0.9 s, the 0.5 s cycle plus the longest lifetime of 0.4
    // s, so one more second is ample for the system to stop.
    Frames(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, StartDelayAndWorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* ps = Make();
    ps->Main().startDelay = 0.3f;
    ps->Main().startLifetime = 5.0f;
    // With no speed and no shape the particle appears exactly at the emitter and does not move, so
    // its position shows the simulation space alone.
    ps->Main().startSpeed = 0.0f;
    ps->Main().simulationSpace = ParticleSimulationSpace::World;
    ps->Shape().enabled = false;
    ps->Emission().bursts.push_back({0.0f, 1.0f});
    ps->GetTransform().SetPosition({2, 0, 0});
    ps->Play();
    ps->Tick(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);  // still waiting
    // The total is 0.4 s, of which 0.3 s was delay. Time counts from the end of the delay, hence
    // 0.1.
    ps->Tick(0.2f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_NEAR(ps->Time(), 0.1f, 1e-5f);
    ps->GetTransform().SetPosition({9, 0, 0});
    ps->Tick(0.1f);
    // The position was stored in world coordinates at emission, so moving the emitter to 9 leaves
    // the particle at 2.
    EXPECT_NEAR(ps->Particles()[0].position.x, 2.0f, 1e-5f);
    // World-space positions need no further transform, so the matrix is the identity; the
    // emitter's own matrix would move them a second time.
    EXPECT_EQ(ps->GetRenderer()->RenderMatrix(), glm::mat4(1.0f));

    ps->Main().simulationSpace = ParticleSimulationSpace::Local;  // local particles ride along
    // Column 3 of the matrix holds the translation, which is now the emitter's x of 9.
    EXPECT_NEAR(ps->GetRenderer()->RenderMatrix()[3].x, 9.0f, 1e-5f);
}
