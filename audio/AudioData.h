#pragma once
// One play of a sound effect: its clip on a source of its own until the clip's length has passed.
#include <memory>

#include "audio/TimedPlay.h"
#include "core/GlobalEnum.h"

namespace dravo {

class AudioData : public TimedPlay, public std::enable_shared_from_this<AudioData> {
public:
    AudioData(engine::AudioClipPtr clip, engine::AudioSource* source, bool loop, float volume, engine::Action<> callBack)
        : TimedPlay(std::move(clip), source, loop, volume, std::move(callBack)),
          audioTye(loop ? GlobalEnum::GameAudioTye::BGM : GlobalEnum::GameAudioTye::Effect) {}

    GlobalEnum::GameAudioTye AudioTye() const { return audioTye; }

    // End of a one-shot play: (with a callback) it is told, then the source goes back idle.
    void PlayEnd();
    void FinishCallBack();

protected:
    engine::Action<> EndTask() override;

private:
    GlobalEnum::GameAudioTye audioTye;
};

}  // namespace dravo
