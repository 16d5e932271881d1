#pragma once
// Plays songs: the run's song once through, previews in a loop. Songs are cached by clip name
// (a catalogue song's id in decimal, a device song's file name up to its first ".") with one
// source each; sources are recycled first in, first out.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "audio/MusicAudioData.h"
#include "core/Singleton.h"

namespace dravo {

class MusicAudioMgr : public Singleton<MusicAudioMgr> {
public:
    const float volume = 1.0f;

    void OnAddMusic(const engine::AudioClipPtr& clip, bool isLoop);
    engine::AudioClipPtr GetAudioClip(const std::string& clipName, bool hasLoop) const;
    void Play(const std::string& acName, bool loop, const engine::Action<>& callBack = {});
    void Play(const engine::AudioClipPtr& clip, bool loop, const engine::Action<>& callBack = {});
    void Pauce(const std::string& acName);
    void PauceLoop(const std::string& acName);
    void Resume(const std::string& acName, float timer);
    void ResumeLoop(const std::string& acName);
    void StopLoopAudio(const std::string& acName);
    void StopAllLoop();
    void StopAll();
    bool GetIsPlaying(const std::string& audioName, bool isLoop);
    engine::AudioSource* GetAudioSourceById(int musicId, bool isLoopData) const;
    engine::AudioClipPtr GetAudioSourceByName(const std::string& name, bool isLoopData) const;
    // The source of the once-through entry under that name, or nothing (no trace): the run clock
    // reads where the song is heard from it every frame.
    engine::AudioSource* RunAudioSource(const std::string& name) const;
    void OnDelete();
    void DisposeAudioSource(const MusicAudioData& entry);
    engine::AudioSource* GetFreeAudioSource();

    size_t FreeSourceCount() const { return FreeAudioSources.size(); }
    size_t EntryCount(bool isLoop) const { return Table(isLoop).size(); }

    void Start() override;
    void OnDestroy() override;

private:
    using Table_t = std::map<std::string, std::shared_ptr<MusicAudioData>>;
    Table_t& Table(bool isLoop) { return isLoop ? m_NameToLoopAudioDatas : m_NameToAudioDatas; }
    const Table_t& Table(bool isLoop) const { return isLoop ? m_NameToLoopAudioDatas : m_NameToAudioDatas; }
    void StopTable(Table_t& table);

    std::deque<engine::AudioSource*> FreeAudioSources;
    Table_t m_NameToAudioDatas;
    Table_t m_NameToLoopAudioDatas;
};

}  // namespace dravo
