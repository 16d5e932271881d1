#pragma once
// The game's one scheduler of delayed and repeating callbacks, ticked on every fixed simulation step
// (so timers stop while the application is suspended). A task is identified by its callback alone:
// pass an equal callback (same object and method) to pause, resume, test or remove it later.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Delegate.h"
#include "engine/time/Time.h"

namespace dravo {

class TimeMgr : public Singleton<TimeMgr> {
public:
    class TimeTask {
    public:
        TimeTask(float timeDelay, bool repeat, engine::Action<> timeTaskCallBack, bool executeNow);
        // A repeating task.
        TimeTask(float timeDelay, engine::Action<> timeTaskCallBack, bool executeNow);

        // Time left until the next firing, in seconds.
        float timeDelay() const;
        void timeDelay(float seconds);
        // The period given at creation.
        float timeDelayOnly() const { return _timeDelayOnly; }
        bool repeat() const { return _repeat; }
        void repeat(bool value) { _repeat = value; }
        const engine::Action<>& timeTaskCallBack() const { return _timeTaskCallBack; }
        void timeTaskCallBack(engine::Action<> value) { _timeTaskCallBack = std::move(value); }
        bool pause() const { return _pause; }
        void pause(bool value) { _pause = value; }
        bool executeNow() const { return _executeNow; }
        void executeNow(bool value) { _executeNow = value; }

    private:
        friend class TimeMgr;
        // The countdown runs in the engine's integer ticks, so that a delay that is a whole number of
        // steps fires on exactly that step instead of drifting a step late through float rounding.
        engine::Ticks _timeDelay = 0;
        float _timeDelayOnly = 0.0f;
        bool _repeat = false;
        engine::Action<> _timeTaskCallBack;
        bool _pause = false;
        bool _executeNow = false;
    };
    using TaskPtr = std::shared_ptr<TimeTask>;

    TimeMgr();

    void AddTask(float timeDelay, bool repeat, engine::Action<> timeTaskCallback, bool excuteNow = false);
    // Ignored when null or already scheduled; fires once at once when its executeNow is set.
    void AddTask(TaskPtr task);
    bool ContainsTask(const engine::Action<>& callback) const;
    bool RemoveTask(const engine::Action<>& callback);
    bool PauseTask(const engine::Action<>& callback);
    bool ResumeTask(const engine::Action<>& callback);
    // Resumes with `time` seconds left; the period stays as it was.
    bool ResumeTask(const engine::Action<>& callback, float time);
    void ClearAllTask();
    // One scheduler step of the engine's fixed step length.
    void Tick();

    // Live tasks in the order they were added (tests and tools look, they do not edit).
    const std::vector<TaskPtr>* Tasks() const { return taskList.get(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    TimeTask* Find(const engine::Action<>& callback) const;
    static engine::Ticks ToTicks(float seconds);

    std::unique_ptr<std::vector<TaskPtr>> taskList;
    std::unique_ptr<std::vector<TaskPtr>> willRemove;
};

}  // namespace dravo
