#include "audio/AudioData.h"

#include "audio/EffectsAudioMgr.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"

namespace dravo {

AudioData::AudioData(engine::AudioClipPtr c, engine::AudioSource* source, bool l, float v, engine::Action<> cb)
    : callBack(std::move(cb)),
      clip(std::move(c)),
      audioSource(source),
      audioTye(l ? GlobalEnum::GameAudioTye::BGM : GlobalEnum::GameAudioTye::Effect),
      loop(l),
      volume(v) {}

engine::Action<> AudioData::EndTask() {
    return callBack ? engine::Action<>::Bind<&AudioData::FinishCallBack>(this) : engine::Action<>::Bind<&AudioData::PlayEnd>(this);
}

void AudioData::Play() {
    if (audioSource) {
        audioSource->SetClip(clip);
        audioSource->SetLoop(loop);
        audioSource->SetVolume(volume);
        audioSource->Play();
    }
    if (!loop && stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->AddTask(clip ? static_cast<float>(clip->Length()) : 0.0f, false, EndTask(), false);
        stop = false;
    }
}

void AudioData::Pauce() {
    if (audioSource) audioSource->Pause();
    if (!loop && !pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->PauseTask(EndTask());
        pauce = true;
    }
}

void AudioData::Resume(float timer) {
    if (audioSource) {
        audioSource->SetTime(timer);
        audioSource->UnPause();
    }
    if (!loop && pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->ResumeTask(EndTask(), (clip ? static_cast<float>(clip->Length()) : 0.0f) - timer);
    }
    pauce = false;
}

void AudioData::Stop() {
    if (audioSource) audioSource->Stop();
    if (!loop && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->RemoveTask(EndTask());
    }
    stop = true;
    pauce = false;
}

void AudioData::PlayEnd() {
    auto keep = shared_from_this();  // the manager forgets this play on the way
    pauce = false;
    stop = true;
    if (EffectsAudioMgr* m = EffectsAudioMgr::Instance()) m->DisposeAudioSource(*this);
}

void AudioData::FinishCallBack() {
    auto keep = shared_from_this();
    Tools::Notify(callBack);
    PlayEnd();
}

}  // namespace dravo
