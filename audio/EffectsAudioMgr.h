#pragma once
// Short sound effects. Each play takes an idle source (or adds one), plays its clip once and
// gives the source back when the clip's length has passed; copies of one effect may overlap.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "core/Singleton.h"

namespace dravo {

class EffectsAudioMgr : public Singleton<EffectsAudioMgr> {
public:
    bool pauceAll = false;
    bool pauceMusicAll = false;
    bool pauceSoundEffectAll = false;

    void PreAudioClipToMgr(const engine::AudioClipPtr& clip);
    void OnAddAudioClip(const std::string& path);
    void Play(const std::string& path, bool loop = false, float volume = 1.0f, const engine::Action<>& callBack = {});
    void PlayClip(const engine::AudioClipPtr& clip, bool loop = false, float volume = 1.0f,
                  const engine::Action<>& callBack = {});
    void Play(const engine::AudioClipPtr& clip, bool loop, float volume, const engine::Action<>& callBack);
    engine::AudioClipPtr GetAudioClip(const std::string& name) const;
    bool ContainsClip(const std::string& name) const { return m_NameToAudioClip.count(name) != 0; }
    engine::AudioSource* GetFreeAudioSource();
    void DisposeAudioSource(const AudioData& play);

    // Every play of a named clip.
    void Stop(const std::string& name);
    void StopAll();

    size_t FreeSourceCount() const { return m_FreeAudioSources.size(); }
    size_t PlayingCount() const;

    void Start() override;
    void OnDestroy() override;

private:
    bool Gated(bool loop) const;
    engine::AudioClipPtr LoadBuiltIn(const std::string& path);

    std::deque<engine::AudioSource*> m_FreeAudioSources;
    std::map<const engine::AudioClip*, std::vector<std::shared_ptr<AudioData>>> m_AudioToAudioDatas;
    std::map<std::string, engine::AudioClipPtr> m_NameToAudioClip;
};

}  // namespace dravo
