/*
 * Steps the tween engine by chosen amounts of time and compares values, callback order and the
 * state of handles. Most tweens read and write test locals through captured addresses, and Note
 * callbacks append to the fixture's log to show their order. Step calls Tweens::Update directly,
 * while Frames runs the world, whose clock drives the tweens as well. The engine's state is
 * static, so the fixture clears it and restores time scale and default ease around each test; a
 * tween left over would write to a local that no longer exists.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "TestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tweens::Clear();
        Tweens::SetTimeScale(1.0f);
        Tweens::SetDefaultEase(Ease::OutQuad);
    }
    void TearDown() override {
        Tweens::Clear();
        Tweens::SetTimeScale(1.0f);
        Tweens::SetDefaultEase(Ease::OutQuad);
        WorldTest::TearDown();
    }
    // Each pass is a separate update, so Step(0.5f, 2) writes twice where Step(1.0f) writes once.
    static void Step(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) Tweens::Update(seconds);
    }
    // A linear tween of `value` from its current value to `end`.
    Tween Linear(float& value, float end, float duration) {
        // The lambdas keep the address, so the float must stay alive for as long as the tween can
        // run.
        float* p = &value;
        return Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, end, duration).SetEase(Ease::Linear);
    }
    std::vector<std::string> log;
    TweenCallback Note(std::string what) {
        // The text is copied into the callback, which runs long after Note has returned.
        return [this, what] { log.push_back(what); };
    }
};

// ---- eases ----

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values between Linear and InOutBounce being
    // contiguous; a curve placed outside that range would not be checked here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        // Exact comparison, and time outside 0..1 is clamped: a tween that overshoots its duration
        // still lands on its end value.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << EaseName(ease);
    }
}

TEST(EaseTest, MidpointsFollowTheStandardCurves) {
    // The expected values come from the formulas: in-expo is 2^(10 * (0.5 - 1)) = 0.03125,
    // in-out-cubic at a quarter is 4 * 0.25^3 = 0.0625, and in-circ at 0.6 is 1 - sqrt(1 - 0.36) =
    // 0.2.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutCirc, 0.4f, 0.8f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
}

TEST(EaseTest, InOutCurvesArePointSymmetric) {
    // The second half mirrors the first. For in-out-quad, 0.3 gives 2 * 0.09 = 0.18 and 0.7 gives
    // 0.82, which add up to 1.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EvaluateEase(e, t) + EvaluateEase(e, 1.0f - t), 1.0f, 1e-4f) << EaseName(e) << " " << t;
}

TEST(EaseTest, BackAndElasticOvershoot) {
    // These curves leave 0..1 in the middle, so time may be clamped but the eased result may not.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
}

// ---- single tweens ----

TEST_F(TweenTest, LinearTweenLandsExactlyOnItsEndAndIsRecycled) {
    float v = 0.1f;
    int completes = 0;
    Tween t = Linear(v, 0.7f, 1.0f).OnComplete([&] { ++completes; });
    Step(0.25f);
    // A quarter of the way from 0.1 to 0.7: 0.1 + 0.6 * 0.25 = 0.25.
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    Step(0.25f);
    EXPECT_NEAR(v, 0.4f, 1e-6f);
    EXPECT_TRUE(t.IsPlaying());
    Step(0.75f);
    // The step runs 0.25 s past the end. Exact equality demands that the end value itself is
    // written, not a sum with rounding in it.
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());  // killed on completion
    // A further update proves that completion is reported once.
    Step(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseAppliesToNewTweens) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Step(0.5f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(v, 0.75f, 1e-6f);  // out-quad
    Tweens::SetDefaultEase(Ease::InCubic);
    float w = 0;
    Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
    Step(0.5f);
    // In-cubic gives 0.5^3 = 0.125; under the former default w would stand at 0.75.
    EXPECT_NEAR(w, 0.125f, 1e-6f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    float v = 0;
    bool started = false;
    Tween t = Linear(v, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
    Step(0.25f);
    EXPECT_FALSE(started);
    v = 6.0f;  // changed while the tween waits: it starts from here
    Step(0.25f);
    // The delay is used up exactly, yet the tween has not started: OnStart waits for an update
    // that brings time beyond the delay.
    EXPECT_FALSE(started);
    EXPECT_EQ(v, 6.0f);
    Step(0.5f);
    EXPECT_TRUE(started);
    // Halfway from 6 to 10. A start value read at creation would give 5.
    EXPECT_NEAR(v, 8.0f, 1e-5f);
    // Elapsed leaves the delay out, although 1 s has passed since creation.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
}

TEST_F(TweenTest, SetStartAndSetterOnlyTweens) {
    float v = 5;
    // SetStart replaces the value the getter would supply; from 5 the halfway point would be 3.
    Linear(v, 1.0f, 1.0f).SetStart(0.0f);
    Step(0.5f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);

    std::vector<float> heard;
    // Without a getter the start is passed in, and the setter is called once per update: 3
    // halfway, then the exact end.
    Tweens::To([&](float x) { heard.push_back(x); }, 2.0f, 4.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f, 2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0], 3.0f);
    EXPECT_EQ(heard[1], 4.0f);
}

TEST_F(TweenTest, ColourAndVectorTweensMoveEveryComponent) {
    Color c{0, 0, 0, 1};
    // Alpha falls while the other channels rise, so a channel that is skipped or mixed up with
    // another shows at once.
    Tweens::To([&] { return c; }, [&](const Color& x) { c = x; }, Color{1, 0.5f, 0.25f, 0}, 1.0f)
        .SetEase(Ease::Linear);
    glm::vec2 p(0);
    Tweens::To([&] { return p; }, [&](const glm::vec2& x) { p = x; }, glm::vec2(2, -2), 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.125f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_EQ(p, glm::vec2(1, -1));
    Step(0.5f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(p, glm::vec2(2, -2));
}

TEST_F(TweenTest, ZeroDurationTweenCompletesOnItsFirstUpdate) {
    float v = 1;
    int completes = 0;
    Linear(v, 3.0f, 0.0f).OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration. The change waits for an update,
    // and one of zero length is enough.
    EXPECT_EQ(v, 1.0f);
    Step(0.0f);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
    float v = 2;
    Linear(v, 3.0f, 1.0f).SetRelative();
    Step(1.0f);
    // The end given is an offset, resolved against the start: 2 + 3.
    EXPECT_EQ(v, 5.0f);
}

// ---- loops ----

TEST_F(TweenTest, LoopTypes) {
    // At 1.25 s the second loop is a quarter through: Restart gives 0.25, Yoyo 1 - 0.25 on its way
    // back, Incremental 1 + 0.25. At 2.5 s the third loop is halfway, which puts Yoyo at 0.5 going
    // forward and Incremental at 2.5.
    struct Case {
        LoopType type;
        float at1_25, at2_5, end;
    } cases[] = {
        {LoopType::Restart, 0.25f, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.5f, 1.0f},  // three loops: forward, back, forward
        {LoopType::Incremental, 1.25f, 2.5f, 3.0f},
    };
    for (const Case& c : cases) {
        float v = 0;
        int steps = 0, completes = 0;
        Linear(v, 1.0f, 1.0f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Step(1.25f);
        EXPECT_NEAR(v, c.at1_25, 1e-6f) << static_cast<int>(c.type);
        // One loop boundary has been crossed, at 1 s.
        EXPECT_EQ(steps, 1);
        Step(1.25f);
        EXPECT_NEAR(v, c.at2_5, 1e-6f) << static_cast<int>(c.type);
        // Far beyond the end: the surplus time must not add loops, so three step callbacks and one
        // completion remain.
        Step(10.0f);
        EXPECT_EQ(v, c.end) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EvenYoyoLoopsEndOnTheStartValue) {
    float v = 0;
    // Auto-kill is off so that the handle stays valid after completion and its loop count can
    // still be read.
    Tween t = Linear(v, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).SetAutoKill(false);
    Step(0.25f, 3);
    // At 0.75 s the second loop of 0.5 s is halfway back from 1.
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Step(0.25f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 2);
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo);
    Step(0.5f);
    EXPECT_NEAR(v, 0.875f, 1e-6f);
    Step(1.0f);  // halfway back down
    // Going back, the ease runs on reversed time: 1 - 0.5 = 0.5 gives 0.875 again. An ease begun
    // anew for the way down would give 1 - 0.875 = 0.125.
    EXPECT_NEAR(v, 0.875f, 1e-6f);
    Step(0.25f);
    EXPECT_NEAR(v, EvaluateEase(Ease::OutCubic, 0.25f), 1e-6f);
}

TEST_F(TweenTest, EndlessIncrementalSpinKeepsTurning) {
    // The loading spinner: -30 degrees about the view axis every 0.25 s, each turn from the last.
    GameObject* icon = GameObject::Create("Spinner");
    Transform& tr = icon->GetTransform();
    DoLocalRotate(tr, glm::vec3(0, 0, -30), 0.25f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(45);  // 0.75 s: three turns of 30 degrees
    glm::quat expected = glm::quat(glm::radians(glm::vec3(0, 0, -90)));
    // A quaternion and its negative are the same rotation, so the dot product is taken without its
    // sign.
    EXPECT_NEAR(std::abs(glm::dot(tr.LocalRotation(), expected)), 1.0f, 1e-5f);
    Frames(15 * 12 + 8);  // 3.75 s in, plus 8 frames (32 degrees more into the last turn)
    float z = glm::degrees(glm::roll(tr.LocalRotation()));
    // In all 233 frames at 15 a turn are 15 8/15 turns, or -466 degrees, which remainder folds to
    // -106.
    float expectedZ = std::remainder(-30.0f * (15 + 8.0f / 15.0f) + 0.0f, 360.0f);
    // The difference is folded as well, so two angles on either side of the 180 degree seam still
    // compare as close.
    EXPECT_NEAR(std::remainder(z - expectedZ, 360.0f), 0.0f, 0.01f);
    EXPECT_TRUE(Tweens::IsTweening(&tr));
    // The transform is the tween's target, which is how an endless tween can be found and stopped
    // without its handle.
    EXPECT_EQ(Tweens::Kill(&tr), 1);
}

TEST_F(TweenTest, CompleteEndsAnEndlessLoopAtTheEndOfTheLoopUnderWay) {
    float v = 0;
    int completes = 0;
    Tween t = Linear(v, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental).OnComplete([&] { ++completes; });
    // An endless tween has no total length; -1 marks that.
    EXPECT_EQ(t.Duration(), -1.0f);
    Step(2.5f);
    EXPECT_NEAR(v, 2.5f, 1e-6f);
    t.Complete();
    // At 2.5 s the third loop is under way, and its end stands at 3 because each loop adds 1.
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// ---- sequences ----

TEST_F(TweenTest, SequenceAppendJoinInsertTimingAndCompletionOrder) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::CreateSequence();
    // Append places an item at the current end, Join starts with the item appended last, and
    // Insert takes an absolute time. Here the second Append sets the length of 2 s, and neither
    // the joined nor the inserted tween extends it.
    s.Append(Linear(a, 1.0f, 1.0f).OnComplete(Note("a")))   // 0 .. 1
        .Append(Linear(b, 1.0f, 1.0f).OnComplete(Note("b")))  // 1 .. 2
        .Join(Linear(c, 1.0f, 0.5f).OnComplete(Note("c")))    // 1 .. 1.5
        .Insert(0.5f, Linear(d, 1.0f, 0.25f).OnComplete(Note("d")))  // 0.5 .. 0.75
        .OnComplete(Note("seq"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Step(0.625f);
    EXPECT_FLOAT_EQ(a, 0.625f);
    // It began at 0.5 s, so 0.125 s of its 0.25 s have passed.
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Step(0.625f);  // 1.25
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    // Completions follow time, not the order of adding: d ends at 0.75 s and a at 1 s, though a
    // was added first.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a"}));
    Step(1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "c", "b", "seq"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, OneLongFrameStillRunsASequenceInOrder) {
    // Two moves of the same value: the second starts from where the first ended.
    float y = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(y, 1.0f, 0.5f).OnComplete(Note("first"))).Append(Linear(y, 3.0f, 0.5f).OnComplete(Note("second")));
    s.OnComplete(Note("seq"));
    Step(0.75f);
    // The first move ends at 1 and the second is halfway from there to 3. Had the second read its
    // start when the sequence was built, it would stand at 1.5.
    EXPECT_FLOAT_EQ(y, 2.0f);
    float z = 0;
    Sequence s2 = Tweens::CreateSequence();
    s2.Append(Linear(z, 1.0f, 0.5f)).Append(Linear(z, 3.0f, 0.5f));
    // This one step has to finish both moves of s2 in turn and also the rest of s, whose callbacks
    // the log then shows.
    Step(5.0f);
    EXPECT_EQ(z, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "seq"}));
}

TEST_F(TweenTest, SequenceIntervalsAndCallbacks) {
    float v = 0;
    Sequence s = Tweens::CreateSequence();
    // Before the prepend: start at 0, "after interval" at 0.5, tween from 0.5 to 1, "inside" at
    // 0.75. PrependInterval shifts all of these by 0.25, so "inside" fires at 1.0, and "end" lands
    // at 1.25.
    s.AppendCallback(Note("start"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("after interval"))
        .Append(Linear(v, 1.0f, 0.5f))
        .InsertCallback(0.75f, Note("inside"))
        .PrependInterval(0.25f)
        .AppendCallback(Note("end"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Step(0.125f);
    EXPECT_TRUE(log.empty());  // the prepended interval moved everything 0.25 s later
    Step(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Step(0.5f);  // 0.75: "after interval" is due
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after interval"}));
    // The tween begins at this very moment, so its value is still the start.
    EXPECT_EQ(v, 0.0f);
    Step(0.25f);  // 1.0: the tween is halfway, "inside" was at 1.0
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(log.back(), "inside");
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after interval", "inside", "end"}));
}

TEST_F(TweenTest, EmptySequenceCompletesAtOnce) {
    int completes = 0;
    // No items means zero length, and yet completion arrives with the next frame, which leaves
    // time to attach OnComplete.
    Sequence s = Tweens::CreateSequence().SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Frames(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequenceOfTwoEasedHalvesBounces) {
    // Up with out-cubic, down with in-cubic, played forward and then backward forever.
    float y = 0;
    Sequence s = Tweens::CreateSequence();
    // The second tween's start is read when it begins, at 0.45, so the two halves meet without a
    // jump.
    s.Append(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 0.45f, 0.4f).SetEase(Ease::OutCubic))
        .Append(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 0.0f, 0.4f).SetEase(Ease::InCubic))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::Linear);
    Step(0.2f);
    EXPECT_NEAR(y, 0.45f * 0.875f, 1e-5f);
    Step(0.4f);  // 0.6: down half of its way
    EXPECT_NEAR(y, 0.45f - 0.45f * 0.125f, 1e-5f);
    Step(0.2f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
    // The sequence is 0.8 s long. At 1.0 s it has run 0.2 s backward, to 0.8 - 0.2 = 0.6.
    Step(0.2f);  // backward: sequence time 0.6
    EXPECT_NEAR(y, 0.45f - 0.45f * 0.125f, 1e-5f);
    // Crossing backward from the second tween into the first has to reuse the start values
    // recorded on the way forward; read anew, they would bend the curve.
    Step(0.4f);  // backward: sequence time 0.2
    EXPECT_NEAR(y, 0.45f * 0.875f, 1e-5f);
    Step(0.2f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
    Step(0.2f);  // forward again
    EXPECT_NEAR(y, 0.45f * 0.875f, 1e-5f);
}

TEST_F(TweenTest, RestartingSequenceRewindsItsItems) {
    float v = 0;
    int childCompletes = 0;
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback(Note("zero"))
        .Append(Linear(v, 1.0f, 1.0f).OnComplete([&] { ++childCompletes; }))
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete(Note("loop"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    Step(0.75f);  // 1.25: second loop, from the start again
    // The second loop puts v back to 0 before playing on; continued from 1 it would not move at
    // all.
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(childCompletes, 1);
    // The loop's end is reported before the next loop begins and fires its callback at time 0.
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "loop", "zero"}));
    Step(5.0f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(childCompletes, 3);
    // The list ends on "loop": after the last loop nothing is rewound, so "zero" does not fire a
    // fourth time.
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "loop", "zero", "loop", "zero", "loop"}));
}

TEST_F(TweenTest, SequenceEaseWarpsItsWholeTimeline) {
    float v = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(v, 1.0f, 1.0f)).SetEase(Ease::OutQuad);
    Step(0.5f);
    // The sequence's ease turns time 0.5 into 0.75, and the linear child is then shown at that
    // time.
    EXPECT_NEAR(v, 0.75f, 1e-6f);
}

TEST_F(TweenTest, SequenceDelayAndJoinedTweens) {
    // Two in-expo fades that start together after the sequence's delay.
    float m = 0.5f, m1 = 0.5f;
    bool done = false;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::To([&] { return m; }, [&](float v) { m = v; }, 0.0f, 0.9f).SetEase(Ease::InExpo))
        .Join(Tweens::To([&] { return m1; }, [&](float v) { m1 = v; }, 0.25f, 0.9f).SetEase(Ease::InExpo))
        .SetDelay(0.05f)
        .OnComplete([&] { done = true; });
    Step(0.05f);
    // Exactly at the end of the delay the value is still untouched.
    EXPECT_EQ(m, 0.5f);
    Step(0.45f);
    EXPECT_NEAR(m, 0.5f - 0.5f * EvaluateEase(Ease::InExpo, 0.5f), 1e-5f);
    EXPECT_NEAR(m1, 0.5f - 0.25f * EvaluateEase(Ease::InExpo, 0.5f), 1e-5f);
    Step(0.44f);
    // Time is 0.94 s and the end lies at 0.05 + 0.9 = 0.95 s; the next step passes it.
    EXPECT_FALSE(done);
    Step(0.02f);
    EXPECT_TRUE(done);
    EXPECT_EQ(m, 0.0f);
    EXPECT_EQ(m1, 0.25f);
}

TEST_F(TweenTest, NestedSequencesAndLoopingChildren) {
    float a = 0, b = 0;
    Sequence inner = Tweens::CreateSequence();
    inner.Append(Linear(a, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo));  // 1 s
    Sequence outer = Tweens::CreateSequence();
    outer.Append(inner).Append(Linear(b, 1.0f, 1.0f).SetLoops(-1));  // endless counts once
    // The inner sequence takes its two loops of 0.5 s and the endless tween is counted as a single
    // loop of 1 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    EXPECT_TRUE(inner.IsNested());
    Step(0.75f);
    // At 0.75 s the inner tween is halfway through its second loop, on the way back.
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.75f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());  // nested tweens die with their sequence
}

TEST_F(TweenTest, PausedSequenceWaitsToBePlayed) {
    float v = 0;
    bool done = false;
    Sequence s = Tweens::CreateSequence();
    // A new sequence plays by itself, so it is paused before it is filled. Pausing does not count
    // as starting, which is why items can still be appended.
    s.Pause();
    s.Append(Linear(v, 1.0f, 0.5f)).OnComplete([&] { done = true; });
    Frames(60);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsActive());
    s.Play();
    // 15 frames are 0.25 s, half of the tween.
    Frames(15);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    s.Pause();
    Frames(30);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    s.Play();
    Frames(15);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ASequenceTakesOnlyFreshTweensAndFixesTheirTiming) {
    LogCapture capture;
    float v = 0, w = 0;
    Tween running = Linear(v, 1.0f, 1.0f);
    Step(0.25f);
    Sequence s = Tweens::CreateSequence();
    // This tween has already been updated, so it is refused with a warning and goes on running by
    // itself.
    s.Append(running);
    EXPECT_FALSE(running.IsNested());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tween: only a fresh tween outside any sequence can join a sequence"));
    Tween child = Linear(w, 1.0f, 1.0f);
    s.Append(child);
    child.SetLoops(4);
    // The sequence fixed its layout when the child joined; a later loop count would shift
    // everything after it and is ignored.
    EXPECT_EQ(child.Loops(), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tween: the timing of a tween inside a sequence is fixed when it joins"));
    child.Kill();
    // A nested tween belongs to its sequence, so killing it directly has no effect.
    EXPECT_TRUE(child.IsActive());
    Step(0.25f);
    s.Append(Linear(w, 2.0f, 1.0f));  // the sequence has started
    // The refused append leaves the length at the single child's 1 s.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tween: a sequence that has started or is nested takes no more items"));
}

// ---- kill, callbacks, recycling ----

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    // The two ints serve as targets by their address; their values are not used.
    int targetA = 0, targetB = 0;
    float a1 = 0, a2 = 0, b = 0;
    Linear(a1, 1.0f, 1.0f).SetTarget(&targetA).OnComplete(Note("a1 complete")).OnKill(Note("a1 kill"));
    Tween a2t = Linear(a2, 1.0f, 1.0f).SetTarget(&targetA).OnComplete(Note("a2 complete"));
    Linear(b, 1.0f, 1.0f).SetTarget(&targetB).OnComplete(Note("b complete"));
    Step(0.5f);
    // A plain kill leaves the values where they are and runs OnKill but not OnComplete. The result
    // is the number of tweens ended.
    EXPECT_EQ(Tweens::Kill(&targetA), 2);
    EXPECT_FLOAT_EQ(a1, 0.5f);
    EXPECT_FALSE(a2t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"a1 kill"}));
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    EXPECT_TRUE(Tweens::IsTweening(&targetB));
    Step(0.25f);
    EXPECT_FLOAT_EQ(a1, 0.5f);
    // With true the tween is first brought to its end, so b jumps from 0.75 to 1 and OnComplete
    // runs.
    EXPECT_EQ(Tweens::Kill(&targetB, true), 1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a1 kill", "b complete"}));
    EXPECT_EQ(Tweens::Kill(&targetB), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
    int target = 0;
    float v = 0;
    Linear(v, 1.0f, 1.0f).SetTarget(&target);
    EXPECT_EQ(Tweens::Pause(&target), 1);
    Step(0.5f);
    EXPECT_EQ(v, 0.0f);
    // A paused tween stays active but is not counted as playing.
    EXPECT_EQ(Tweens::PlayingCount(), 0u);
    Tweens::Play(&target);
    Step(0.5f);
    // Time spent paused is not caught up: just the second step counts.
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Tweens::Complete(&target), 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringAnUpdate) {
    float a = 0, b = 0, c = 0, d = 0;
    // The handles are declared empty first so that callbacks can capture them by reference before
    // the tweens exist.
    Tween cTween;
    Tween dTween;
    // a's completion starts b, which first moves on the next update.
    Linear(a, 1.0f, 0.5f).OnComplete([&] { Linear(b, 1.0f, 1.0f); });
    // An update of this one kills c (later in the list, so c does not move this frame).
    Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 10.0f).OnUpdate([&] { cTween.Kill(); });
    cTween = Linear(c, 1.0f, 1.0f);
    // d kills itself on its first update: nothing of it runs afterwards.
    bool dCompleted = false;
    dTween = Linear(d, 1.0f, 0.25f).OnUpdate([&] { dTween.Kill(); }).OnComplete([&] { dCompleted = true; });
    Step(0.5f);
    EXPECT_EQ(a, 1.0f);
    // The tween was added in the middle of the update and is left out of that pass.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_FALSE(cTween.IsActive());
    EXPECT_FALSE(dTween.IsActive());
    // The step also reached d's end, but OnUpdate runs before completion is reported, and a tween
    // killed there reports nothing more.
    EXPECT_FALSE(dCompleted);
    EXPECT_EQ(d, 1.0f);  // it wrote its value before its update callback killed it
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfTheUpdate) {
    float a = 0, b = 0;
    Linear(a, 1.0f, 1.0f).OnUpdate([] { Tweens::KillAll(); });
    Linear(b, 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The update has to notice that the rest of its list was killed and must not write through b's
    // setter.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingASequenceFromItsChildsCallbackStopsIt) {
    float a = 0, b = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f).OnComplete([&] { s.Kill(); })).Append(Linear(b, 1.0f, 0.5f));
    // One step covers both halves, so the sequence must check after each child callback whether it
    // is still alive.
    Step(5.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KilledTweensAreRecycledAndOldHandlesAreInert) {
    float v = 0, w = 0;
    Tween old = Linear(v, 1.0f, 1.0f);
    size_t allocated = Tweens::AllocatedCount();
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old);
    Tween fresh = Linear(w, 1.0f, 1.0f);
    EXPECT_EQ(Tweens::AllocatedCount(), allocated);  // the same slot, reused
    // The slot is the same but the handles differ, so a handle has to identify one use of the
    // slot, not merely the slot.
    EXPECT_FALSE(old == fresh);
    old.Kill();
    old.Pause();
    // Calls on a dead handle do nothing and can still be chained. Were they passed on to the slot,
    // they would change fresh.
    old.SetEase(Ease::InExpo).SetLoops(5).OnComplete([] { FAIL() << "a dead handle reached a live tween"; });
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsPlaying());
    Step(1.0f);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(v, 0.0f);

    // Steady play: tweens that come and go reuse the same few objects.
    size_t before = Tweens::AllocatedCount();
    // The tweens write to x, which dies at the end of each round. The step of 0.25 s outlasts both
    // 0.1 s tweens, so nothing is left running by then.
    for (int round = 0; round < 200; ++round) {
        float x = 0;
        Linear(x, 1.0f, 0.1f);
        Sequence s = Tweens::CreateSequence();
        s.Append(Linear(x, 2.0f, 0.1f)).AppendCallback([] {});
        Step(0.25f);
    }
    // A round has three tween objects at once: the single tween, the sequence and its child. More
    // than that would mean slots are not reused.
    EXPECT_LE(Tweens::AllocatedCount(), before + 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, AutoKillOffKeepsATweenForRestartAndGoto) {
    float v = 0;
    int completes = 0;
    Tween t = Linear(v, 1.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Step(2.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completes, 1);
    // Going back from the end clears the completed state.
    t.Goto(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(t.IsComplete());
    // Restart returns to the start and plays; Rewind, further down, returns to the start and stays
    // paused.
    t.Restart();
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    t.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(1.0f);
    // Going to the end counts as completing, so the callback runs a second time.
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

// ---- clock ----

TEST_F(TweenTest, RunsOnTheWorldFrameClock) {
    float v = 0;
    int completes = 0;
    Linear(v, 1.0f, 0.25f).OnComplete([&] { ++completes; });
    // 0.25 s are 15 frames of 1/60 s, so the tween must still be short of its end after 14.
    Frames(14);
    EXPECT_LT(v, 1.0f);
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, AWorldResetEndsTheTweensOfTheOldWorld) {
    float v = 0;
    Tween t = Linear(v, 1.0f, 1.0f).OnKill(Note("kill")).OnComplete(Note("complete"));
    Frames(6);
    World::Instance().Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.empty());  // dropped silently: its objects are gone
    float w = 0;
    // The reset must leave the tween clock connected, or tweens made afterwards would never move.
    Linear(w, 1.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(w, 1.0f);
}

TEST_F(TweenTest, TimeScaleAndUnscaledTweens) {
    float scaled = 0, unscaled = 0, fast = 0;
    Linear(scaled, 1.0f, 1.0f);
    Linear(unscaled, 1.0f, 1.0f).SetUpdate(TimeMode::Unscaled);
    Linear(fast, 1.0f, 1.0f).SetTimeScale(2.0f);
    Tweens::SetTimeScale(0.5f);
    // Both clocks advance by 0.5. The global scale halves the first tween, the unscaled one
    // ignores it, and the third doubles it back: 0.5 * 0.5 * 2 = 0.5.
    Tweens::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FLOAT_EQ(fast, 0.5f);
}

// ---- transforms ----

TEST_F(TweenTest, TransformTweensMoveScaleAndTargetTheTransform) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition(glm::vec3(10, 0, 0));
    GameObject* obj = GameObject::Create("Star", &parent->GetTransform());
    Transform& tr = obj->GetTransform();
    tr.SetLocalPosition(glm::vec3(1, 2, 3));
    // Touches y alone: halfway from 2 to -2 is 0, while x and z keep their values.
    DoLocalMoveY(tr, -2.0f, 1.0f).SetEase(Ease::Linear);
    DoScale(tr, 2.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(1, 0, 3));
    EXPECT_EQ(tr.LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(Tweens::Kill(&tr), 2);

    DoMove(tr, glm::vec3(20, 0, 0), 1.0f).SetEase(Ease::Linear);
    Step(1.0f);
    EXPECT_NEAR(glm::distance(tr.Position(), glm::vec3(20, 0, 0)), 0.0f, 1e-5f);
    // DoMove aims at a world position, so under a parent at x 10 the local x has to be 10.
    EXPECT_NEAR(glm::distance(tr.LocalPosition(), glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, WholeTurnRotatesThroughEveryAngle) {
    GameObject* light = GameObject::Create("Light");
    Transform& tr = light->GetTransform();
    // The end orientation equals the start, so blending the two rotations would show no movement.
    // The angles themselves have to be interpolated, which gives -90 degrees after one of four
    // seconds.
    DoLocalRotate(tr, glm::vec3(0, 0, -360), 4.0f).SetEase(Ease::Linear);
    Step(1.0f);
    glm::quat quarter = glm::quat(glm::radians(glm::vec3(0, 0, -90)));
    EXPECT_NEAR(std::abs(glm::dot(tr.LocalRotation(), quarter)), 1.0f, 1e-5f);
    Step(3.0f);
    EXPECT_NEAR(std::abs(glm::dot(tr.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

}  // namespace

namespace {

TEST_F(TweenTest, RewindingASequenceRestoresTheEarliestStart) {
    float v = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(v, 1.0f, 0.5f)).Append(Linear(v, 3.0f, 0.5f)).SetAutoKill(false);
    s.Complete();
    EXPECT_EQ(v, 3.0f);
    // Both moves write v, so going back must show the second one's own range: halfway from 1 to 3.
    s.Goto(0.75f);  // backward into the second move
    EXPECT_FLOAT_EQ(v, 2.0f);
    s.Rewind();
    // The second move started from 1 and the first from 0. Rewinding has to restore the first
    // move's start last, or v would be left at 1.
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, PrependPutsATweenBeforeEverything) {
    float a = 0, b = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f)).Prepend(Linear(b, 1.0f, 0.25f));
    // The prepended tween pushes the existing one back by 0.25 s and lengthens the sequence by as
    // much.
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Step(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

}  // namespace

namespace {

TEST_F(TweenTest, CustomCurveShapesTheTween) {
    float v = 0;
    // A step: nothing until halfway, then all at once.
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase([](float x) {
        // The function receives the share of time that has passed and returns the share of the
        // way, which is then applied to the range from 0 to 2.
        return x < 0.5f ? 0.0f : 1.0f;
    });
    Step(0.25f);
    EXPECT_EQ(v, 0.0f);
    Step(0.5f);
    EXPECT_EQ(v, 2.0f);
    t.SetEase(Ease::Linear);  // a built-in ease replaces the curve
    t.Goto(0.25f);
    // Linear again: a quarter of the way to 2.
    EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace

TEST_F(TweenTest, TweensOnATransformDieWithItsObject) {
    engine::GameObject* go = engine::GameObject::Create("mover");
    engine::Transform* t = &go->GetTransform();
    engine::Tween tw = engine::DoMove(*t, glm::vec3(5, 0, 0), 1.0f);
    EXPECT_TRUE(tw.IsActive());
    engine::GameObject::DestroyImmediate(go);
    // Destroying the object must end the tween at once, without waiting for an update to find the
    // transform gone.
    EXPECT_FALSE(tw.IsActive());
    Frames(30);  // would write through a freed transform if it were still alive
}
