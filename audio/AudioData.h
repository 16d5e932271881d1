#pragma once
// One play of a sound effect: its clip on a source of its own until the clip's length has passed.
#include <memory>

#include "core/GlobalEnum.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"

namespace dravo {

class AudioData : public std::enable_shared_from_this<AudioData> {
public:
    AudioData(engine::AudioClipPtr clip, engine::AudioSource* source, bool loop, float volume, engine::Action<> callBack);

    const engine::AudioClipPtr& Clip() const { return clip; }
    engine::AudioSource* AudioSource() const { return audioSource; }
    bool Loop() const { return loop; }
    float Volume() const { return volume; }
    GlobalEnum::GameAudioTye AudioTye() const { return audioTye; }

    void Play();
    void Pauce();
    void Resume(float timer);
    void Stop();

    void PlayEnd();
    void FinishCallBack();

private:
    engine::Action<> EndTask();

    engine::Action<> callBack;
    engine::AudioClipPtr clip;
    engine::AudioSource* audioSource;
    GlobalEnum::GameAudioTye audioTye;
    bool loop;
    float volume;
    bool pauce = false;
    bool stop = true;
};

}  // namespace dravo
