/*
 * Drives an Animator through its public calls and reads the outcome from a probe component, from
 * transforms and from a renderer's effective material values. The fixture builds one object with a
 * looping rise and a shorter one-shot fall of the same property, so a test can tell from a single
 * float which clip is playing and how far in it is. Many tests step time by hand with Tick, where
 * zero seconds applies the pose without moving on; others let the world run frames of a sixtieth
 * of a second. Templates, clip events and the destruction of an animator during its own tick are
 * covered by the later tests.
 */
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animatable.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Stands in for a platform: three floats the clips drive, and the messages clip events send.
class PedalProbe : public Component, public IAnimatable {
public:
    // The handler captures this, which holds because the probe registers it on itself. A message
    // without an argument is stored as an empty string, so the number of entries equals the number
    // of calls.
    PedalProbe() {
        RegisterMessage("OnHit", MessageHandler::FromLambda([this](const MessageArg& a) { hits.push_back(a.value_or("")); }));
    }
    // Returns false for a name the probe does not know and leaves its values alone, so the caller
    // can tell that nothing took the float.
    bool SetAnimatedFloat(std::string_view p, float v) override {
        if (p == "RoundColor") RoundColor = v;
        else if (p == "LightAlphe") LightAlphe = v;
        else if (p == "ClickAlphe") ClickAlphe = v;
        else return false;
        return true;
    }
    // The start value of -1 lies outside the 0 to 1 range of the clips, so a property that was
    // never written cannot be mistaken for one written as 0.
    float RoundColor = -1, LightAlphe = -1, ClickAlphe = -1;
    std::vector<std::string> hits;
};

// Builds a clip with one straight curve whose keys sit at time 0 and at length. With from 1, to 0
// and length 0.5, the value at 0.25 s is 0.5.
std::shared_ptr<AnimationClip> Ramp(const char* name, const char* property, float from, float to, float length, bool loop = false) {
    auto c = std::make_shared<AnimationClip>(name);
    // The empty path addresses the object that carries the Animator; a child is reached by its
    // name instead.
    c->AddCurve("", property, AnimationCurve::Linear(0, from, length, to));
    c->SetLoop(loop);
    return c;
}

class AnimatorTest : public WorldTest {
protected:
    // The base setup runs before the objects are created. The two states drive the same property
    // in opposite directions, so a switch shows up in RoundColor.
    void SetUp() override {
        WorldTest::SetUp();
        obj = GameObject::Create("Pedal");
        probe = obj->AddComponent<PedalProbe>();
        anim = obj->AddComponent<Animator>();
        // The state added first is the one that plays when no test has called Play, so the order
        // of these two lines matters.
        anim->AddState("Pedal01_Idle", Ramp("Idle", "RoundColor", 0, 1, 1, true));
        anim->AddState("Pedal01_Click02", Ramp("Click", "RoundColor", 1, 0, 0.5f));
    }
    // Plain pointers to objects that live in the world. They must not be used once a test has
    // reset the world.
    GameObject* obj = nullptr;
    PedalProbe* probe = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TheDefaultStatePlaysAndLoops) {
    anim->Tick(0.25f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Idle");
    EXPECT_NEAR(probe->RoundColor, 0.25f, 1e-5f);
    anim->Tick(1.0f);  // 1.25 s into a 1 s loop
    EXPECT_NEAR(probe->RoundColor, 0.25f, 1e-5f);
    // The normalized time keeps counting passes: 1.25 means one whole loop and a quarter of the
    // next, while the sampled value wraps back to 0.25.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().length, 1.0f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimatorTest, PlaySwitchesAndAOnceClipHoldsItsLastValue) {
    anim->Tick(0.5f);
    anim->Play("Pedal01_Click02");
    // Click starts from its own beginning, not from Idle's 0.5 s. A quarter second is half of its
    // 0.5 s length, so the fall from 1 has reached 0.5.
    anim->Tick(0.25f);
    EXPECT_NEAR(probe->RoundColor, 0.5f, 1e-5f);
    anim->Tick(10.0f);
    EXPECT_NEAR(probe->RoundColor, 0.0f, 1e-5f);
    // Playing the state that already plays goes on; with a time it starts there.
    anim->Play("Pedal01_Click02");
    // A zero step writes the pose at the present time. Had the repeated Play restarted the clip,
    // the value here would be 1 instead of 0.
    anim->Tick(0.0f);
    EXPECT_NEAR(probe->RoundColor, 0.0f, 1e-5f);
    anim->Play("Pedal01_Click02", 0.0f);
    anim->Tick(0.0f);
    EXPECT_NEAR(probe->RoundColor, 1.0f, 1e-5f);

    LogCapture log;
    // An unknown state is reported with the object's name and changes nothing, so Click stays the
    // current state.
    anim->Play("Nope");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on Pedal: state Nope could not be found"));
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Click02");
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStates) {
    // Bright is constant at 1 and the state it fades from holds 0, so the blended value is the
    // weight of the fade itself.
    anim->AddState("Bright", Ramp("Bright", "RoundColor", 1, 1, 2));
    anim->Play("Pedal01_Click02", 1.0f);  // holds 0
    anim->Tick(0.0f);
    // This duration is in seconds, whatever the length of the target. After 0.1 s the weight is
    // 0.1 / 0.4 = 0.25, after 0.2 s it is 0.5.
    anim->CrossFadeInFixedTime("Bright", 0.4f);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_EQ(anim->GetNextAnimatorStateInfo().name, "Bright");
    anim->Tick(0.1f);
    EXPECT_NEAR(probe->RoundColor, 0.25f, 1e-5f);
    anim->Tick(0.1f);
    EXPECT_NEAR(probe->RoundColor, 0.5f, 1e-5f);
    // The elapsed time now reaches the full 0.4 s, so the next state becomes the current one and
    // the transition is over.
    anim->Tick(0.2f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Bright");
    EXPECT_NEAR(probe->RoundColor, 1.0f, 1e-5f);
    // A normalized cross-fade of 0 switches at once and writes the new values straight away.
    anim->CrossFade("Pedal01_Click02", 0.0f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(probe->RoundColor, 1.0f, 1e-5f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Click02");
    // A normalized duration is a fraction of the target state's length (2 s here).
    anim->CrossFade("Bright", 0.5f);
    // Half of Bright's 2 s makes a fade of 1 s, so the first half second leaves it under way and
    // the second completes it.
    anim->Tick(0.5f);
    EXPECT_TRUE(anim->IsInTransition());
    anim->Tick(0.5f);
    EXPECT_FALSE(anim->IsInTransition());
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreUsedUp) {
    anim->AddParameter("Play", AnimatorParameterType::Bool);
    anim->AddParameter("Hit", AnimatorParameterType::Trigger);
    anim->AddParameter("Speed", AnimatorParameterType::Float, 1.5f);
    // A transition names its source, its target, its conditions and its duration. With duration 0
    // the switch is complete within the tick that finds the condition met.
    anim->AddTransition({"Pedal01_Idle", "Pedal01_Click02", {{AnimatorConditionMode::If, "Play", 0}}, 0.0f});
    // An empty source matches whichever state is current, which is how Click gets back to Idle
    // below.
    anim->AddTransition({"", "Pedal01_Idle", {{AnimatorConditionMode::If, "Hit", 0}}, 0.0f});
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.5f);
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Idle");
    anim->SetBool("Play", true);
    EXPECT_TRUE(anim->GetBool("Play"));
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Click02");
    // Play is cleared before the trigger is set; otherwise the transition out of Idle would have
    // its condition met again as soon as Hit led back there.
    anim->SetBool("Play", false);
    anim->SetTrigger("Hit");
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Pedal01_Idle");
    // GetBool reads a trigger too. Setting it once is good for one transition, unlike a Bool,
    // which keeps its value until it is changed.
    EXPECT_FALSE(anim->GetBool("Hit"));  // used up by its transition
    LogCapture log;
    anim->SetFloat("Missing", 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on Pedal: parameter Missing does not exist"));
    // The failed write did not create the parameter, and reading an unknown one gives 0.
    EXPECT_FLOAT_EQ(anim->GetFloat("Missing"), 0.0f);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassIncludingAtTheStart) {
    auto clip = Ramp("Fx", "LightAlphe", 0, 1, 1.0f, true);
    // An event at time 0 has no earlier moment to be crossed from, so the first tick after Play
    // has to include the start itself.
    clip->AddEvent({0.0f, "OnHit", "start"});
    clip->AddEvent({0.5f, "OnHit", "middle"});
    anim->AddState("Fx", clip);
    anim->Play("Fx");
    anim->Tick(0.25f);
    EXPECT_EQ(probe->hits, std::vector<std::string>{"start"});
    // The event lies exactly on the border between two ticks. Checking after both shows that it
    // counted for one of them and not for both.
    anim->Tick(0.25f);  // reaches 0.5 exactly
    anim->Tick(0.25f);
    EXPECT_EQ(probe->hits, (std::vector<std::string>{"start", "middle"}));
    // The step runs from 0.75 to 1.75 and so crosses 1.0, the new start, and then 1.5, the middle.
    // The events arrive in that order even within a single tick.
    anim->Tick(1.0f);  // 1.75: the loop's start and middle pass again
    EXPECT_EQ(probe->hits, (std::vector<std::string>{"start", "middle", "start", "middle"}));
}

TEST_F(AnimatorTest, WorldFramesTickLiveAnimatorsEvenAfterAReset) {
    // Thirty frames make half a second. The tolerance is wider than in the hand-ticked tests
    // because many small steps add up their rounding.
    Frames(30);
    EXPECT_NEAR(probe->RoundColor, 0.5f, 1e-3f);
    anim->SetEnabled(false);
    // Six frames would have moved the value by 0.1 if the disabled animator were still ticked.
    Frames(6);
    EXPECT_NEAR(probe->RoundColor, 0.5f, 1e-3f);
    anim->SetEnabled(true);  // back to the default state's start
    // Counting from the start gives 0.1; resuming from where it was disabled would have given 0.6.
    Frames(6);
    EXPECT_NEAR(probe->RoundColor, 0.1f, 1e-3f);

    // The reset takes the fixture's objects away, so the rest of the test works with new ones and
    // leaves obj, probe and anim alone.
    World::Instance().Reset();
    GameObject* o = GameObject::Create("Again");
    auto* p = o->AddComponent<PedalProbe>();
    auto* a = o->AddComponent<Animator>();
    a->AddState("Idle", Ramp("Idle", "ClickAlphe", 0, 1, 1));
    Frames(15);
    EXPECT_NEAR(p->ClickAlphe, 0.25f, 1e-3f);
    // The count is 1 because the fixture's animator left the system with the reset and the new one
    // joined it.
    EXPECT_EQ(AnimSystem::AnimatorCount(), 1);
}

TEST_F(AnimatorTest, ClipsDriveTransformsAndMaterialPropertiesThroughABlock) {
    RegisterRenderComponents();
    // The child's name is the path the curves below use, looked up from the object with the
    // Animator.
    GameObject* round = GameObject::Create("Pedal_Round", &obj->GetTransform());
    round->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Ring());
    auto* r = round->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Custom/Unlit/Transparent", "Round");
    r->SetSharedMaterial(shared);
    auto clip = std::make_shared<AnimationClip>("Spin");
    ASSERT_TRUE(clip->AddCurve("Pedal_Round", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90)));
    ASSERT_TRUE(clip->AddCurve("Pedal_Round", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 2)));
    ASSERT_TRUE(clip->AddCurve("Pedal_Round", "material._AlphaScale", AnimationCurve::Linear(0, 1, 1, 0)));
    ASSERT_TRUE(clip->AddCurve("Pedal_Round", "material._Color.g", AnimationCurve::Linear(0, 1, 1, 0)));
    // The value stays at 1 until 0.9 s and then drops to 0, so the object is still active for the
    // checks at 0.5 s and inactive at the end.
    ASSERT_TRUE(clip->AddCurve("Pedal_Round", "active", AnimationCurve::LinearThrough({{0, 1}, {0.9f, 1}, {1, 0}})));
    LogCapture log;
    // A property with an unknown axis is refused when the curve is added, not when the clip plays.
    EXPECT_FALSE(clip->AddCurve("", "localPosition.q", AnimationCurve::Linear(0, 0, 1, 1)));
    anim->AddState("Spin", clip);
    anim->Play("Spin");
    anim->Tick(0.5f);
    EXPECT_NEAR(round->GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(round->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
    static const int alpha = ShaderProperty::ToID("_AlphaScale"), color = ShaderProperty::ToID("_Color");
    // The effective value is what the renderer draws with, its own overrides laid over the shared
    // material. Halfway from 1 to 0 gives 0.5.
    EXPECT_NEAR(r->EffectiveFloat(0, alpha), 0.5f, 1e-5f);
    EXPECT_NEAR(r->EffectiveColor(0, color).g, 0.5f, 1e-5f);
    // The curve drives green alone, yet an override holds a whole colour, so the other channels
    // must be filled from the material.
    EXPECT_NEAR(r->EffectiveColor(0, color).r, 1.0f, 1e-5f);
    // The shared material keeps its own value and no copy of it was made for this renderer, so
    // other renderers using it would not change.
    EXPECT_FLOAT_EQ(shared->GetFloat(alpha), 1.0f);
    EXPECT_FALSE(r->IsInstance(0));
    anim->Tick(0.5f);
    EXPECT_FALSE(round->ActiveSelf());
}

TEST_F(AnimatorTest, TemplatesDeclareStatesParametersAndTransitions) {
    // The component types have to be registered before a template can create an Animator from its
    // type name.
    RegisterAnimComponents();
    // A state can name a clip from the list or describe one in place. The source "Any" does here
    // what the empty string does in code.
    ASSERT_TRUE(AssetLoader::Instance().RegisterTemplate("Bubble", R"({
        "name": "FX_Bubble",
        "components": [{"type": "Animator", "defaultState": "Hidden",
            "clips": [{"name": "Pop", "length": 0.8, "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.8, 2]]}]}],
            "states": [{"name": "Hidden", "clip": {"curves": [{"property": "localScale.x", "keys": [[0, 0]]}]}},
                       {"name": "Show", "clip": "Pop", "speed": 2}],
            "parameters": [{"name": "Play", "type": "Bool", "default": false}],
            "transitions": [{"from": "Any", "to": "Show", "duration": 0, "conditions": [{"parameter": "Play", "mode": "If"}]},
                            {"from": "Show", "to": "Hidden", "duration": 0, "conditions": [{"parameter": "Play", "mode": "IfNot"}]}]}]
    })"));
    GameObject* bubble = AssetLoader::Instance().LoadSync<Template>("Bubble")->Instantiate();
    auto* a = bubble->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // The list holds Hidden's inline clip as well as Pop. Pop is at index 1, as its length of 0.8
    // shows.
    ASSERT_EQ(a->AnimationClips().size(), 2u);
    EXPECT_FLOAT_EQ(a->AnimationClips()[1]->Length(), 0.8f);
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Hidden");
    a->SetBool("Play", true);
    // Speed 2 turns 0.2 s into 0.4 s of the 0.8 s clip, so the scale is halfway from 1 to 2. One
    // frame more or less shifts it by about 0.04, within the tolerance below.
    Frames(12);  // 0.2 s at double speed into Pop
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Show");
    EXPECT_NEAR(bubble->GetTransform().LocalScale().x, 1.5f, 0.05f);
    a->SetBool("Play", false);
    Frames(2);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Hidden");

    // A copy plays on its own from the shared description.
    GameObject* copy = Instantiate(*bubble);
    auto* ca = copy->GetComponent<Animator>();
    // Parameter values and the current state belong to each Animator, so setting Play on the copy
    // leaves the original in Hidden.
    ca->SetBool("Play", true);
    Frames(2);
    EXPECT_EQ(ca->GetCurrentAnimatorStateInfo().name, "Show");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Hidden");

    LogCapture log;
    // Registering succeeds although the target state does not exist; the bad name is reported by
    // the time the template has been instantiated.
    ASSERT_TRUE(AssetLoader::Instance().RegisterTemplate("BadAnim", R"({"name": "B",
        "components": [{"type": "Animator", "states": [{"name": "A"}], "transitions": [{"to": "Nowhere"}]}]})"));
    AssetLoader::Instance().LoadSync<Template>("BadAnim")->Instantiate();
    EXPECT_TRUE(log.ContainsSubstring("transition to unknown state Nowhere"));
}

TEST_F(AnimatorTest, AnEventThatDestroysTheAnimatorEndsItsTick) {
    GameObject* o = GameObject::Create("Fx");
    auto* killer = o->AddComponent<PedalProbe>();
    // The handler runs inside the Animator's own tick and destroys it there. The probe is a
    // separate component and survives, so the captured pointer stays valid for the checks at the
    // end.
    killer->RegisterMessage("OnEnd", Component::MessageHandler::FromLambda([killer](const Component::MessageArg&) {
        GameObject::DestroyImmediate(killer->GetGameObject()->GetComponent<Animator>());
    }));
    auto* a = o->AddComponent<Animator>();
    auto clip = Ramp("Fx", "LightAlphe", 0, 1, 1.0f);
    clip->AddEvent({0.5f, "OnEnd", ""});
    clip->AddEvent({0.6f, "OnHit", "late"});
    a->AddState("Fx", clip);
    // Sixty frames would cover the whole clip, including the event at 0.6, if the animator were
    // still there.
    Frames(60);
    EXPECT_EQ(o->GetComponent<Animator>(), nullptr);
    EXPECT_TRUE(killer->hits.empty());  // nothing after the destroying event
    EXPECT_LT(killer->LightAlphe, 0.6f);
}
