/*
 * Drives an AudioSource together with a TimeMgr task that fires when a non-looping clip's length
 * has passed. The stop flag tells whether such a task is outstanding and pauce whether it is held.
 * The task is named by the action EndTask returns, so that must stay equal from Play to Stop.
 */
#include "audio/TimedPlay.h"

#include "core/TimeMgr.h"

namespace dravo {

TimedPlay::TimedPlay(engine::AudioClipPtr c, engine::AudioSource* source, bool l, float v, engine::Action<> cb)
    : callBack(std::move(cb)), clip(std::move(c)), audioSource(source), loop(l), volume(v) {}

float TimedPlay::ClipLength() const { return clip ? static_cast<float>(clip->Length()) : 0.0f; }

void TimedPlay::Play() {
    if (audioSource) {
        audioSource->SetClip(clip);
        audioSource->SetLoop(loop);
        audioSource->SetVolume(volume);
        audioSource->Play();
    }
    // A play that is already running restarts from 0 and keeps its end task as it is.
    if (!loop && stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->AddTask(ClipLength(), false, EndTask(), false);
        pauce = false;
        stop = false;
    }
}

void TimedPlay::Pauce() {
    if (audioSource) audioSource->Pause();
    // The flags let a repeated pause, or one after the end, leave the task alone.
    if (!loop && !pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->PauseTask(EndTask());
        pauce = true;
    }
}

void TimedPlay::Resume(float timer) {
    if (audioSource) {
        audioSource->SetTime(timer);
        audioSource->UnPause();
    }
    if (!loop && pauce && !stop) {
        // The task gets the time left: a 180 s clip resumed at 60 ends in 120 s.
        if (TimeMgr* t = TimeMgr::Instance()) t->ResumeTask(EndTask(), ClipLength() - timer);
    }
    pauce = false;
}

void TimedPlay::Resume() {
    if (audioSource) audioSource->UnPause();
    if (!loop && pauce && !stop) {
        if (TimeMgr* t = TimeMgr::Instance()) t->ResumeTask(EndTask());
    }
    pauce = false;
}

void TimedPlay::Stop() {
    if (audioSource) audioSource->Stop();
    if (!loop && !stop) {
        // Removed here so that it cannot fire on a stopped play.
        if (TimeMgr* t = TimeMgr::Instance()) t->RemoveTask(EndTask());
        stop = true;
    }
    pauce = false;
}

}  // namespace dravo
