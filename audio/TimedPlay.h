#pragma once
// A clip on one audio source whose end, when it is played once through, is noticed by a timer
// task of the clip's length. Pausing pauses that task; resuming at a position restarts it with
// the rest of the clip. Song entries and sound-effect plays differ only in what the end does.
#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"

namespace dravo {

class TimedPlay {
public:
    TimedPlay(engine::AudioClipPtr clip, engine::AudioSource* source, bool loop, float volume, engine::Action<> callBack);
    virtual ~TimedPlay() = default;

    const engine::AudioClipPtr& Clip() const { return clip; }
    engine::AudioSource* AudioSource() const { return audioSource; }
    bool Loop() const { return loop; }
    float Volume() const { return volume; }
    bool Paused() const { return pauce; }
    bool Stopped() const { return stop; }

    void Play();
    void Pauce();
    void Resume(float timer);  // at a position, seconds
    void Resume();             // where it was
    void Stop();

protected:
    // The end task's callback; its identity (this play, its method) finds the task again.
    virtual engine::Action<> EndTask() = 0;
    float ClipLength() const;

    engine::Action<> callBack;
    engine::AudioClipPtr clip;
    engine::AudioSource* audioSource;
    bool loop;
    float volume;
    bool pauce = false;
    bool stop = true;
};

}  // namespace dravo
