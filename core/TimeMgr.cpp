/*
 * Runs callbacks after a countdown, once or repeatedly. AddTask files a task in taskList, and each
 * FixedUpdate calls Tick, which takes one step off every task that is not paused, fires those that
 * have run out and then rearms or removes them. Pausing, resuming and removing find their task by
 * comparing callbacks and act on the first match. A callback runs inside Tick and may change the
 * list or destroy the manager, so Tick tests its pointers again afterwards.
 */
#include "core/TimeMgr.h"

#include <algorithm>
#include <cmath>

#include "core/Tools.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace dravo {

// ---- TimeTask ----

TimeMgr::TimeTask::TimeTask(float timeDelay, bool repeat, engine::Action<> timeTaskCallBack, bool executeNow)
    : _timeDelay(ToTicks(timeDelay)),
      _timeDelayOnly(timeDelay),
      _repeat(repeat),
      _timeTaskCallBack(std::move(timeTaskCallBack)),
      _executeNow(executeNow) {}

TimeMgr::TimeTask::TimeTask(float timeDelay, engine::Action<> timeTaskCallBack, bool executeNow)
    : TimeTask(timeDelay, true, std::move(timeTaskCallBack), executeNow) {}

float TimeMgr::TimeTask::timeDelay() const { return static_cast<float>(engine::TicksToSeconds(_timeDelay)); }

void TimeMgr::TimeTask::timeDelay(float seconds) { _timeDelay = ToTicks(seconds); }

engine::Ticks TimeMgr::ToTicks(float seconds) {
    // Clamped far beyond any delay a caller uses, so that absurd values cannot overflow the countdown.
    constexpr double kLimit = 1.0e9;
    // NaN counts as no delay, because neither the clamp nor the rounding below can make a usable
    // number of it.
    double s = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), -kLimit, kLimit);
    // Rounding to the nearest tick absorbs float error: 0.7f is slightly less than 0.7, and
    // truncation could lose a tick.
    return static_cast<engine::Ticks>(std::llround(s * engine::kTicksPerSecond));
}

// ---- TimeMgr ----

TimeMgr::TimeMgr()
    : taskList(std::make_unique<std::vector<TaskPtr>>()), willRemove(std::make_unique<std::vector<TaskPtr>>()) {}

void TimeMgr::Awake() { engine::World::Instance().DontDestroyOnLoad(GetGameObject()); }

void TimeMgr::FixedUpdate() { Tick(); }

void TimeMgr::OnDestroy() {
    // From this call on Instance() returns null, so nobody can reach the manager while its lists
    // go away.
    Singleton<TimeMgr>::OnDestroy();
    // Pending tasks are dropped without being called.
    if (taskList) taskList->clear();
    if (willRemove) willRemove->clear();
    // A null list, unlike an empty one, tells the other methods and a Tick still on the stack that
    // the manager is finished.
    taskList.reset();
    willRemove.reset();
}

void TimeMgr::AddTask(float timeDelay, bool repeat, engine::Action<> timeTaskCallback, bool excuteNow) {
    AddTask(std::make_shared<TimeTask>(timeDelay, repeat, std::move(timeTaskCallback), excuteNow));
}

void TimeMgr::AddTask(TaskPtr task) {
    if (!task || !taskList) return;
    // This compares task pointers, not callbacks, so two separate tasks with equal callbacks can
    // both be scheduled.
    if (std::find(taskList->begin(), taskList->end(), task) != taskList->end()) return;
    // The task is filed before the immediate call, so its callback can already find or remove it.
    // That call leaves the countdown alone: a task with a delay of 2 fires now and again two
    // seconds later.
    taskList->push_back(task);
    if (task->executeNow()) Tools::Notify(task->timeTaskCallBack());
}

// Callers must check taskList for null first. The raw pointer is good only while something still
// holds the task.
TimeMgr::TimeTask* TimeMgr::Find(const engine::Action<>& callback) const {
    for (const TaskPtr& t : *taskList)
        if (t->timeTaskCallBack() == callback) return t.get();
    return nullptr;
}

bool TimeMgr::ContainsTask(const engine::Action<>& callback) const {
    if (!taskList || taskList->empty() || !callback) return false;
    return Find(callback) != nullptr;
}

// Takes out the first match only; a callback scheduled twice needs two calls.
bool TimeMgr::RemoveTask(const engine::Action<>& callback) {
    if (!taskList || taskList->empty() || !callback) return false;
    auto it = std::find_if(taskList->begin(), taskList->end(),
                           [&](const TaskPtr& t) { return t->timeTaskCallBack() == callback; });
    if (it == taskList->end()) return false;
    taskList->erase(it);
    return true;
}

bool TimeMgr::PauseTask(const engine::Action<>& callback) {
    if (!taskList || taskList->empty() || !callback) return false;
    TimeTask* task = Find(callback);
    if (!task) {
        engine::Log::Error("没有找到该任务，暂停失败");
        return false;
    }
    // The countdown stays where it is while Tick skips the task, and resuming continues from
    // there.
    task->pause(true);
    return true;
}

bool TimeMgr::ResumeTask(const engine::Action<>& callback) {
    if (!taskList || taskList->empty() || !callback) return false;
    TimeTask* task = Find(callback);
    if (!task) {
        engine::Log::Error("没有找到该任务，继续失败");
        return false;
    }
    task->pause(false);
    return true;
}

bool TimeMgr::ResumeTask(const engine::Action<>& callback, float time) {
    if (!taskList || taskList->empty() || !callback) return false;
    TimeTask* task = Find(callback);
    if (!task) {
        engine::Log::Error("没有找到该任务，继续失败");
        return false;
    }
    task->pause(false);
    // A 5 second repeating task resumed with 1 fires after one second, then every five.
    task->timeDelay(time);
    return true;
}

// The list itself stays, so tasks can be added afterwards, unlike after OnDestroy.
void TimeMgr::ClearAllTask() {
    if (taskList) taskList->clear();
}

void TimeMgr::Tick() {
    if (!taskList || !willRemove) return;
    willRemove->clear();
    const engine::Ticks step = engine::kFixedStepTicks;
    // The length is read on every step: tasks added by a callback are visited in this same walk,
    // and a callback that clears the list ends it.
    for (size_t i = 0; taskList && i < taskList->size(); ++i) {
        TimeTask& current = *(*taskList)[i];
        if (current._pause) continue;
        // A delay of exactly three steps counts down to 2, 1 and 0 and fires in the third Tick. A
        // zero or negative delay fires in the first.
        current._timeDelay -= step;
        if (current._timeDelay > 0) continue;
        TaskPtr task = (*taskList)[i];  // kept alive while its callback may remove it
        Tools::Notify(task->_timeTaskCallBack);
        if (!willRemove) return;  // the manager was destroyed by the callback
        // The flag is read after the callback, so a callback that turns repeat off makes this the
        // last firing.
        if (task->_repeat)
            task->_timeDelay = ToTicks(task->_timeDelayOnly);  // the overshoot is dropped
        else
            willRemove->push_back(task);
    }
    if (!taskList || !willRemove) return;
    // Finished tasks are erased only after the walk, so these removals do not shift its indexes.
    // One that a callback has already removed is simply not found.
    for (const TaskPtr& done : *willRemove) {
        auto it = std::find(taskList->begin(), taskList->end(), done);
        if (it != taskList->end()) taskList->erase(it);
    }
    willRemove->clear();
}

}  // namespace dravo
