/*
 * Drives the task scheduler one fixed step at a time and compares the step numbers at which
 * callbacks ran. Probe supplies a bound callback and records the current step, Step advances the
 * world, and the manager goes through its task list on each step. The callback is also the key by
 * which tasks are found, paused, resumed and removed, so the tests rebuild it with Cb() instead of
 * keeping a task handle. Several tests add tasks, clear the list or destroy the manager from
 * inside a callback, while the walk over the list is still running.
 */
#include <functional>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "core/TimeMgr.h"
#include "engine/scene/GameObject.h"

using dravo::TimeMgr;
using engine::Action;
using engine::LogLevel;

namespace {

// Records the fixed step at which it was called (0: before the first step).
struct Probe {
    std::vector<int64_t> at;
    // Runs after the step has been recorded, so a callback that throws or clears the scheduler
    // still leaves its entry in at.
    std::function<void()> onFire;
    void OnTick() {
        // Whole ticks are divided by the ticks of one step, so the recorded number is exact and
        // carries no floating-point error.
        at.push_back(engine::Time::FixedTicks() / engine::kFixedStepTicks);
        if (onFire) onFire();
    }
    // The callback holds this object's address, so a Probe must stay where it is while a task
    // refers to it. Two calls give equal callbacks, which is what lets a lookup find the task.
    Action<> Cb() { return Action<>::Bind<&Probe::OnTick>(this); }
};

using Steps = std::vector<int64_t>;

class TimeMgrTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        mgr = TimeMgr::Instance();
        ASSERT_NE(mgr, nullptr);
    }
    // n frames of exactly one fixed step each.
    static void Step(int n) {
        for (int i = 0; i < n; ++i) engine::World::Instance().Frame(engine::kFixedStepTicks);
    }
    // The list pointer may be null, which counts as no tasks.
    size_t TaskCount() const { return mgr->Tasks() ? mgr->Tasks()->size() : 0; }
    TimeMgr* mgr = nullptr;
};

TEST_F(TimeMgrTest, OneShotFiresOnceOnTheStepItsDelayIsReached) {
    struct Case {
        float delay;
        int64_t step;
    };
    // A step is 0.02 s, and a task fires on the first step that reaches its delay: 0.05 s needs
    // three steps (0.06 s), 0.1 s needs five. Zero and negative delays still wait for step 1. The
    // long delays would show rounding errors that pile up, since 12 s must land on step 600
    // exactly.
    const std::vector<Case> cases{{0.0f, 1},  {-1.0f, 1}, {0.02f, 1}, {0.05f, 3}, {0.1f, 5},
                                  {0.2f, 10}, {0.6f, 30}, {1.0f, 50}, {3.0f, 150}, {12.0f, 600}};
    // Sized once and never grown, because the bound callbacks point at these elements and a
    // reallocation would leave them dangling.
    std::vector<Probe> probes(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) mgr->AddTask(cases[i].delay, false, probes[i].Cb());
    // Runs 20 steps past the longest delay, so a one-shot that fired a second time would show up
    // in its list.
    Step(620);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(probes[i].at, Steps{cases[i].step}) << "delay " << cases[i].delay;
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(TimeMgrTest, ExcuteNowCallsAtOnceAndAgainOnSchedule) {
    Probe once, repeating;
    // The immediate call happens inside AddTask, recorded as step 0, and does not use up the
    // delay: 0.1 s is still counted from the add and ends at step 5.
    mgr->AddTask(0.1f, false, once.Cb(), true);
    mgr->AddTask(0.1f, true, repeating.Cb(), true);
    EXPECT_EQ(once.at, Steps{0});
    Step(12);
    EXPECT_EQ(once.at, (Steps{0, 5})) << "a one-shot added with excuteNow is called twice in all";
    EXPECT_EQ(repeating.at, (Steps{0, 5, 10}));
    EXPECT_FALSE(mgr->ContainsTask(once.Cb()));
    EXPECT_TRUE(mgr->ContainsTask(repeating.Cb()));
}

TEST_F(TimeMgrTest, RepeatingTaskRestartsItsPeriodAndDropsTheOvershoot) {
    Probe p50ms, p10ms, p1s;
    mgr->AddTask(0.05f, true, p50ms.Cb());
    // Half a step long, yet the missed half is not caught up: 100 steps give 100 calls, not 200.
    mgr->AddTask(0.01f, true, p10ms.Cb());
    mgr->AddTask(1.0f, true, p1s.Cb());
    Step(100);
    // 0.05 s fires at 0.06 s; the 0.01 s overshoot is not carried, so the next is at 0.12 s, not 0.10 s.
    EXPECT_EQ((Steps{p50ms.at.begin(), p50ms.at.begin() + 3}), (Steps{3, 6, 9}));
    EXPECT_EQ(p10ms.at.size(), 100u) << "a period shorter than the step fires once every step";
    EXPECT_EQ(p1s.at, (Steps{50, 100}));
}

TEST_F(TimeMgrTest, SameCallbackTwiceIsRemovedEarlierFirst) {
    Probe p;
    mgr->AddTask(0.02f, true, p.Cb());
    mgr->AddTask(1.0f, true, p.Cb());
    EXPECT_TRUE(mgr->RemoveTask(p.Cb()));
    EXPECT_TRUE(mgr->ContainsTask(p.Cb()));
    ASSERT_EQ(TaskCount(), 1u);
    // Both tasks share one callback, so the one that is left can be recognised only by its delay.
    EXPECT_FLOAT_EQ(mgr->Tasks()->front()->timeDelayOnly(), 1.0f) << "the earlier (every-step) task went";
    // The removed task would have fired ten times in these steps, while the remaining one is not
    // due before step 50.
    Step(10);
    EXPECT_TRUE(p.at.empty());
    EXPECT_TRUE(mgr->RemoveTask(p.Cb()));
    EXPECT_FALSE(mgr->ContainsTask(p.Cb()));
    EXPECT_FALSE(mgr->RemoveTask(p.Cb()));
}

TEST_F(TimeMgrTest, OneShotThatRemovesItselfLeavesNoErrorAndNoTask) {
    engine::LogCapture log;
    Probe p;
    bool removed = false;
    // The task is removed while the scheduler is in the middle of calling it. When the callback
    // returns, the scheduler's own removal of a finished one-shot must cope with the entry being
    // gone already.
    p.onFire = [&] { removed = mgr->RemoveTask(p.Cb()); };
    mgr->AddTask(0.04f, false, p.Cb());
    Step(5);
    EXPECT_TRUE(removed);
    EXPECT_EQ(p.at, Steps{2});
    EXPECT_EQ(TaskCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TimeMgrTest, LookupsOnEmptyOrNullAreSilentAndMissesOfPauseAndResumeAreLogged) {
    Probe known, unknown;
    engine::LogCapture log;
    // Empty scheduler: every lookup is false, nothing is logged.
    EXPECT_FALSE(mgr->PauseTask(unknown.Cb()));
    EXPECT_FALSE(mgr->ResumeTask(unknown.Cb()));
    EXPECT_FALSE(mgr->ResumeTask(unknown.Cb(), 1.0f));
    EXPECT_FALSE(mgr->ContainsTask(unknown.Cb()));
    EXPECT_FALSE(mgr->RemoveTask(unknown.Cb()));
    EXPECT_TRUE(log.Lines().empty());

    // With a task in the list a lookup has something to search, and only then does a failed pause
    // or resume log an error.
    mgr->AddTask(1.0f, true, known.Cb());
    // A null callback is refused quietly too.
    EXPECT_FALSE(mgr->PauseTask(nullptr));
    EXPECT_FALSE(mgr->ResumeTask(nullptr));
    EXPECT_FALSE(mgr->ResumeTask(nullptr, 1.0f));
    EXPECT_FALSE(mgr->ContainsTask(nullptr));
    EXPECT_FALSE(mgr->RemoveTask(nullptr));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(mgr->RemoveTask(unknown.Cb()));
    EXPECT_TRUE(log.Lines().empty()) << "removing an unknown task is silent";
    EXPECT_FALSE(mgr->PauseTask(unknown.Cb()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到该任务，暂停失败"));
    // Both forms of resume log the same text, so the log is cleared between checks; otherwise an
    // earlier line would satisfy a later one.
    log.Clear();
    EXPECT_FALSE(mgr->ResumeTask(unknown.Cb()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到该任务，继续失败"));
    log.Clear();
    EXPECT_FALSE(mgr->ResumeTask(unknown.Cb(), 3.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到该任务，继续失败"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(mgr->Tasks()->front()->pause()) << "a miss changes nothing";
}

TEST_F(TimeMgrTest, PausedTaskDoesNotAgeAndResumesWithTheTimeLeft) {
    Probe p;
    mgr->AddTask(0.1f, false, p.Cb());
    // Two of the five steps pass, the twenty paused ones do not count, and the remaining three end
    // at 2 + 20 + 3 = 25.
    Step(2);
    EXPECT_TRUE(mgr->PauseTask(p.Cb()));
    Step(20);
    EXPECT_TRUE(p.at.empty());
    EXPECT_TRUE(mgr->ResumeTask(p.Cb()));
    Step(5);
    EXPECT_EQ(p.at, Steps{25}) << "three steps were left when it was paused";
}

TEST_F(TimeMgrTest, ResumeWithTimeRestartsOnlyTheCurrentCountdown) {
    Probe p;
    mgr->AddTask(1.0f, true, p.Cb());
    Step(10);
    EXPECT_TRUE(mgr->PauseTask(p.Cb()));
    Step(5);
    // Ten steps and five paused ones put the resume at step 15. Three seconds are 150 steps,
    // giving 165, and then the stored period of 50 steps applies again: 215 and 265.
    EXPECT_TRUE(mgr->ResumeTask(p.Cb(), 3.0f));
    Step(260);
    EXPECT_EQ(p.at, (Steps{165, 215, 265})) << "3 s after resuming, then every 1 s";
    EXPECT_FLOAT_EQ(mgr->Tasks()->front()->timeDelayOnly(), 1.0f);
}

TEST_F(TimeMgrTest, ClearAllTaskFromACallbackEndsTheWalk) {
    Probe first, second, third;
    // All three tasks are due in step 1. Once the first has cleared the list, the walk must not go
    // on to the others, nor trip over the first task's own missing entry.
    first.onFire = [&] { mgr->ClearAllTask(); };
    mgr->AddTask(0.02f, false, first.Cb());
    mgr->AddTask(0.02f, true, second.Cb());
    mgr->AddTask(0.02f, false, third.Cb());
    Step(3);
    EXPECT_EQ(first.at, Steps{1});
    EXPECT_TRUE(second.at.empty());
    EXPECT_TRUE(third.at.empty());
    EXPECT_EQ(TaskCount(), 0u);
}

TEST_F(TimeMgrTest, TasksAddedDuringATickAreVisitedInTheSameTick) {
    Probe starter, due, later;
    starter.onFire = [&] {
        mgr->AddTask(0.02f, false, due.Cb());
        mgr->AddTask(0.04f, false, later.Cb());
    };
    // The two new tasks join the list while step 1 is still being walked, and the walk reaches
    // them. That step uses up the whole 0.02 s of due but only half of the 0.04 s of later.
    mgr->AddTask(0.02f, false, starter.Cb());
    Step(3);
    EXPECT_EQ(due.at, Steps{1});
    EXPECT_EQ(later.at, Steps{2}) << "it aged one step in the tick that added it";
}

TEST_F(TimeMgrTest, ThrowingCallbackIsLoggedAndTheTickGoesOn) {
    engine::LogCapture log;
    Probe thrower, oneShotThrower, after;
    thrower.onFire = [] { throw std::runtime_error("boom"); };
    oneShotThrower.onFire = [] { throw std::runtime_error("once"); };
    mgr->AddTask(0.02f, true, thrower.Cb());
    mgr->AddTask(0.02f, false, oneShotThrower.Cb());
    // Added behind both throwing tasks, so its calls at steps 1 and 2 show that neither exception
    // cut the walk short.
    mgr->AddTask(0.02f, true, after.Cb());
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action通知异常-->boom"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action通知异常-->once"));
    EXPECT_EQ(thrower.at, (Steps{1, 2})) << "a repeating task that threw is rescheduled";
    EXPECT_EQ(oneShotThrower.at, Steps{1}) << "a one-shot that threw is removed";
    EXPECT_EQ(after.at, (Steps{1, 2}));
}

TEST_F(TimeMgrTest, AddingARecordIgnoresNullAndRepeats) {
    Probe p;
    // The true asks for the immediate call, not for repeating; this constructor makes a repeating
    // task without being told.
    auto task = std::make_shared<TimeMgr::TimeTask>(0.1f, p.Cb(), true);
    EXPECT_TRUE(task->repeat()) << "the three-argument form repeats";
    mgr->AddTask(task);
    mgr->AddTask(task);
    mgr->AddTask(TimeMgr::TaskPtr{});
    EXPECT_EQ(TaskCount(), 1u);
    EXPECT_EQ(p.at, Steps{0}) << "executeNow fires only for the add that took the record";
}

TEST_F(TimeMgrTest, SurvivesSceneLoadsAndDropsItsTasksWhenDestroyed) {
    Probe p;
    mgr->AddTask(0.1f, false, p.Cb());
    engine::GameObject* go = mgr->GetGameObject();
    EXPECT_EQ(go->Name(), "TimeMgr");
    engine::World::Instance().LoadScene();
    EXPECT_EQ(TimeMgr::Instance(), mgr);
    EXPECT_FALSE(go->IsDestroyed());

    engine::GameObject::DestroyImmediate(go);
    // DestroyImmediate takes effect without a frame, so this can be asked at once. The answer must
    // be null and not a replacement manager.
    EXPECT_EQ(TimeMgr::Instance(), nullptr);
    EXPECT_EQ(engine::World::Instance().Find("TimeMgr"), nullptr) << "no new manager is made";
    Step(10);
    EXPECT_TRUE(p.at.empty()) << "pending tasks are discarded without being called";
}

TEST_F(TimeMgrTest, DestroyingTheManagerFromACallbackStopsTheTick) {
    Probe killer, after;
    // The manager disappears while its own tick is still on the call stack. The tick has to notice
    // this and touch no further task, although the second one is due in the same step.
    killer.onFire = [&] { engine::GameObject::DestroyImmediate(mgr->GetGameObject()); };
    mgr->AddTask(0.02f, false, killer.Cb());
    mgr->AddTask(0.02f, false, after.Cb());
    Step(2);
    EXPECT_EQ(killer.at, Steps{1});
    EXPECT_TRUE(after.at.empty());
    EXPECT_EQ(TimeMgr::Instance(), nullptr);
}

}  // namespace
