#include "audio/MusicAudioData.h"

#include "audio/MusicAudioMgr.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"

namespace dravo {

MusicAudioData::MusicAudioData(engine::AudioClipPtr c, engine::AudioSource* source, bool l, float v,
                               engine::Action<> cb)
    : callBack(std::move(cb)), clip(std::move(c)), audioSource(source), loop(l), volume(v) {}

engine::Action<> MusicAudioData::EndTask() const {
    auto* self = const_cast<MusicAudioData*>(this);
    return callBack ? engine::Action<>::Bind<&MusicAudioData::FinishCallBack>(self)
                    : engine::Action<>::Bind<&MusicAudioData::PlayEnd>(self);
}

void MusicAudioData::Play() {
    if (audioSource) {
        audioSource->SetClip(clip);
        audioSource->SetLoop(loop);
        audioSource->SetVolume(volume);
        audioSource->Play();
    }
    if (!loop && stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->AddTask(clip ? static_cast<float>(clip->Length()) : 0.0f, false, EndTask(), false);
        pauce = false;
        stop = false;
    }
}

void MusicAudioData::Pauce() {
    if (audioSource) audioSource->Pause();
    if (!loop && !pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->PauseTask(EndTask());
        pauce = true;
    }
}

void MusicAudioData::Resume(float timer) {
    if (audioSource) {
        audioSource->SetTime(timer);
        audioSource->UnPause();
    }
    if (!loop && pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->ResumeTask(EndTask(), (clip ? static_cast<float>(clip->Length()) : 0.0f) - timer);
        pauce = false;
    }
}

void MusicAudioData::Resume() {
    if (audioSource) audioSource->UnPause();
    if (!loop && pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->ResumeTask(EndTask());
    }
    pauce = false;
}

void MusicAudioData::Stop() {
    if (audioSource) audioSource->Stop();
    if (!loop && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->RemoveTask(EndTask());
        stop = true;
    }
}

void MusicAudioData::PlayEnd() {
    auto keep = shared_from_this();  // the manager drops this entry on the way
    if (MusicAudioMgr* m = MusicAudioMgr::Instance()) m->DisposeAudioSource(*this);
    Stop();
}

void MusicAudioData::FinishCallBack() {
    auto keep = shared_from_this();
    engine::Action<> cb = callBack;
    PlayEnd();
    Tools::Notify(cb);
}

}  // namespace dravo
