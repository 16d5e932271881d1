/*
 * Plays sound effects on a pool of AudioSource components. A request by path or through PlayClip
 * passes the pause gates, finds its clip in the name cache or adds it, and becomes an AudioData on
 * an idle or new source, filed under its clip. A one-shot play comes back through its end task to
 * DisposeAudioSource, which frees the source and drops the record. A looping play has no end task
 * and holds its source until Stop or StopAll.
 */
#include "audio/EffectsAudioMgr.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace dravo {

void EffectsAudioMgr::Start() { engine::World::Instance().DontDestroyOnLoad(GetGameObject()); }

void EffectsAudioMgr::OnDestroy() {
    Singleton<EffectsAudioMgr>::OnDestroy();
    for (auto& [clip, plays] : m_AudioToAudioDatas)
        for (auto& p : plays) p->Stop();  // no end task may outlive its play
    m_FreeAudioSources.clear();
    m_AudioToAudioDatas.clear();
    m_NameToAudioClip.clear();
}

// Holds back new starts only; plays already running carry on. With just pauceMusicAll set, a
// looping play is refused and a one-shot passes.
bool EffectsAudioMgr::Gated(bool loop) const {
    return pauceAll || (pauceMusicAll && loop) || (pauceSoundEffectAll && !loop);
}

void EffectsAudioMgr::PreAudioClipToMgr(const engine::AudioClipPtr& clip) {
    if (!clip || m_NameToAudioClip.count(clip->Name())) return;
    m_NameToAudioClip[clip->Name()] = clip;
}

// A clip that cannot be had plays nothing and logs nothing, so the loader is asked directly.
engine::AudioClipPtr EffectsAudioMgr::LoadBuiltIn(const std::string& path) {
    engine::AudioClipPtr clip = engine::AssetLoader::Instance().LoadSync<engine::AudioClip>(path);
    // Filed under the path asked for, not the clip's own name, so the next Play of that path finds
    // it. A failed load leaves no entry and is tried again next time.
    if (clip) m_NameToAudioClip[path] = clip;
    return clip;
}

void EffectsAudioMgr::OnAddAudioClip(const std::string& path) {
    if (!m_NameToAudioClip.count(path)) LoadBuiltIn(path);
}

engine::AudioClipPtr EffectsAudioMgr::GetAudioClip(const std::string& name) const {
    auto it = m_NameToAudioClip.find(name);
    return it == m_NameToAudioClip.end() ? nullptr : it->second;
}

void EffectsAudioMgr::Play(const std::string& path, bool loop, float volume, const engine::Action<>& callBack) {
    if (Gated(loop)) return;
    engine::AudioClipPtr clip = GetAudioClip(path);
    if (!clip) clip = LoadBuiltIn(path);
    if (!clip) return;
    Play(clip, loop, volume, callBack);
}

void EffectsAudioMgr::PlayClip(const engine::AudioClipPtr& clip, bool loop, float volume, const engine::Action<>& callBack) {
    if (Gated(loop) || !clip) return;
    engine::AudioClipPtr use = GetAudioClip(clip->Name());
    if (!use) {
        m_NameToAudioClip[clip->Name()] = clip;
        use = clip;
    }
    Play(use, loop, volume, callBack);
}

void EffectsAudioMgr::Play(const engine::AudioClipPtr& clip, bool loop, float volume, const engine::Action<>& callBack) {
    if (!clip) return;
    auto play = std::make_shared<AudioData>(clip, GetFreeAudioSource(), loop, volume, callBack);
    // A raw pointer can serve as the key because every AudioData in the list keeps the clip alive.
    m_AudioToAudioDatas[clip.get()].push_back(play);
    play->Play();
}

engine::AudioSource* EffectsAudioMgr::GetFreeAudioSource() {
    if (!m_FreeAudioSources.empty()) {
        engine::AudioSource* s = m_FreeAudioSources.front();
        m_FreeAudioSources.pop_front();
        return s;
    }
    return GetGameObject()->AddComponent<engine::AudioSource>();
}

void EffectsAudioMgr::DisposeAudioSource(const AudioData& play) {
    engine::AudioSource* s = play.AudioSource();
    // Keeps one source from being queued twice, which would hand it to two plays at once.
    if (std::find(m_FreeAudioSources.begin(), m_FreeAudioSources.end(), s) != m_FreeAudioSources.end()) return;
    m_FreeAudioSources.push_back(s);
    auto it = m_AudioToAudioDatas.find(play.Clip().get());
    if (it == m_AudioToAudioDatas.end()) return;
    auto& plays = it->second;
    plays.erase(std::remove_if(plays.begin(), plays.end(), [&](const auto& p) { return p.get() == &play; }), plays.end());
    // An emptied list goes too, so a later clip at the same address cannot meet an old entry.
    if (plays.empty()) m_AudioToAudioDatas.erase(it);
}

void EffectsAudioMgr::Stop(const std::string& name) {
    engine::AudioClipPtr clip = GetAudioClip(name);
    if (!clip) return;
    auto it = m_AudioToAudioDatas.find(clip.get());
    if (it == m_AudioToAudioDatas.end()) return;
    auto plays = it->second;  // each stop forgets its play
    for (auto& p : plays) {
        p->Stop();
        DisposeAudioSource(*p);
    }
}

void EffectsAudioMgr::StopAll() {
    // Walks a copy, since DisposeAudioSource erases from the lists and from the map itself.
    auto all = m_AudioToAudioDatas;
    for (auto& [clip, plays] : all)
        for (auto& p : plays) {
            p->Stop();
            DisposeAudioSource(*p);
        }
}

size_t EffectsAudioMgr::PlayingCount() const {
    size_t n = 0;
    for (auto& [clip, plays] : m_AudioToAudioDatas) n += plays.size();
    return n;
}

}  // namespace dravo
