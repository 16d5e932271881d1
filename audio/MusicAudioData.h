#pragma once
// One cached song of the music player: its clip, the source it plays on and, for a song played
// once through, the timer task that notices its end.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"

namespace dravo {

class MusicAudioMgr;

class MusicAudioData : public std::enable_shared_from_this<MusicAudioData> {
public:
    MusicAudioData(engine::AudioClipPtr clip, engine::AudioSource* source, bool loop, float volume,
                   engine::Action<> callBack);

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

    // End of a once-through song (timer callbacks; their identity is this entry and method).
    void PlayEnd();
    void FinishCallBack();

private:
    engine::Action<> EndTask() const;

    engine::Action<> callBack;
    engine::AudioClipPtr clip;
    engine::AudioSource* audioSource;
    bool loop;
    float volume;
    bool pauce = false;
    bool stop = true;
};

}  // namespace dravo
