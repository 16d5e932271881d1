/*
 * Keeps songs in two tables, one for once-through play and one for loops, each entry holding a
 * clip and a source of its own. Songs enter through OnAddMusic or Play with a clip; playing by
 * name works only for a song already in the chosen table. Stopping a song, or a once-through song
 * reaching its end, removes the entry and puts its source at the back of the idle queue, while
 * pausing keeps both. An entry is stopped before it is dropped, because its end task points at it.
 */
#include "audio/MusicAudioMgr.h"

#include "core/Tools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace dravo {

void MusicAudioMgr::Start() { engine::World::Instance().DontDestroyOnLoad(GetGameObject()); }

void MusicAudioMgr::OnDestroy() {
    Singleton<MusicAudioMgr>::OnDestroy();
    // Entries stop first, so no end task is left pointing at one that is gone.
    for (auto* table : {&m_NameToAudioDatas, &m_NameToLoopAudioDatas})
        for (auto& [name, entry] : *table) entry->Stop();
    m_NameToAudioDatas.clear();
    m_NameToLoopAudioDatas.clear();
    FreeAudioSources.clear();
}

engine::AudioSource* MusicAudioMgr::GetFreeAudioSource() {
    if (!FreeAudioSources.empty()) {
        engine::AudioSource* s = FreeAudioSources.front();
        FreeAudioSources.pop_front();
        return s;
    }
    return GetGameObject()->AddComponent<engine::AudioSource>();
}

void MusicAudioMgr::OnAddMusic(const engine::AudioClipPtr& clip, bool isLoop) {
    if (!clip) return;
    Table_t& t = Table(isLoop);
    // The first clip under a name stays; a second one is ignored. The same name may still sit in
    // the other table, with another source.
    if (t.count(clip->Name())) return;
    // Takes a source at once, though nothing sounds until Play.
    t[clip->Name()] = std::make_shared<MusicAudioData>(clip, GetFreeAudioSource(), isLoop, volume, engine::Action<>());
}

engine::AudioClipPtr MusicAudioMgr::GetAudioClip(const std::string& clipName, bool hasLoop) const {
    const Table_t& t = Table(hasLoop);
    auto it = t.find(clipName);
    return it == t.end() ? nullptr : it->second->Clip();
}

void MusicAudioMgr::Play(const std::string& acName, bool loop, const engine::Action<>& callBack) {
    engine::AudioClipPtr clip = GetAudioClip(acName, loop);
    if (!clip) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "播放的音频找到不到acName：" + acName);
        return;
    }
    Play(clip, loop, callBack);
}

void MusicAudioMgr::Play(const engine::AudioClipPtr& clip, bool loop, const engine::Action<>& callBack) {
    if (!clip) return;
    Table_t& t = Table(loop);
    auto it = t.find(clip->Name());
    std::shared_ptr<MusicAudioData> entry;
    if (it != t.end()) {
        // A cached entry plays the clip it was made with; the one passed in only supplies the
        // name.
        entry = it->second;
    } else {
        entry = std::make_shared<MusicAudioData>(clip, GetFreeAudioSource(), loop, volume, callBack);
        t[clip->Name()] = entry;
    }
    entry->Play();
}

void MusicAudioMgr::Pauce(const std::string& acName) {
    if (auto it = m_NameToAudioDatas.find(acName); it != m_NameToAudioDatas.end()) it->second->Pauce();
}

void MusicAudioMgr::PauceLoop(const std::string& acName) {
    if (auto it = m_NameToLoopAudioDatas.find(acName); it != m_NameToLoopAudioDatas.end()) it->second->Pauce();
}

// The timer is the position in the song, in seconds, from which both the sound and the end task go
// on. ResumeLoop needs none, as a loop has no end task.
void MusicAudioMgr::Resume(const std::string& acName, float timer) {
    if (auto it = m_NameToAudioDatas.find(acName); it != m_NameToAudioDatas.end()) it->second->Resume(timer);
}

void MusicAudioMgr::ResumeLoop(const std::string& acName) {
    if (auto it = m_NameToLoopAudioDatas.find(acName); it != m_NameToLoopAudioDatas.end()) it->second->Resume();
}

void MusicAudioMgr::StopLoopAudio(const std::string& acName) {
    auto it = m_NameToLoopAudioDatas.find(acName);
    if (it == m_NameToLoopAudioDatas.end()) return;
    // Holds the entry past the erase; the song must be added again before it can be played by
    // name.
    auto entry = it->second;
    entry->Stop();
    FreeAudioSources.push_back(entry->AudioSource());
    m_NameToLoopAudioDatas.erase(it);
}

void MusicAudioMgr::StopTable(Table_t& table) {
    Table_t entries;
    // The table is empty before the first Stop, and the local copy keeps the entries alive until
    // their sources are queued.
    entries.swap(table);
    for (auto& [name, entry] : entries) {
        entry->Stop();
        FreeAudioSources.push_back(entry->AudioSource());
    }
}

void MusicAudioMgr::StopAllLoop() { StopTable(m_NameToLoopAudioDatas); }
void MusicAudioMgr::StopAll() { StopTable(m_NameToAudioDatas); }

// True means the source is loaded with this song, not that it is heard: a paused once-through song
// also gives true.
bool MusicAudioMgr::GetIsPlaying(const std::string& audioName, bool isLoop) {
    const Table_t& t = Table(isLoop);
    auto it = t.find(audioName);
    if (it == t.end()) return false;
    engine::AudioSource* src = it->second->AudioSource();
    if (!src) return false;
    engine::AudioClipPtr c = src->Clip();
    // A source gets its clip when Play runs, so a song that is cached but not yet started may have
    // an empty source, or a recycled one still holding another song.
    if (!c || c->Name() != audioName) return false;
    // A preview that fell silent (paused) starts again, so asking keeps it audible.
    if (isLoop && !src->IsPlaying()) it->second->Play();
    return true;
}

engine::AudioSource* MusicAudioMgr::GetAudioSourceById(int musicId, bool isLoopData) const {
    const Table_t& t = Table(isLoopData);
    // Catalogue songs are keyed by their id in decimal: 12 looks up "12".
    auto it = t.find(std::to_string(musicId));
    if (it == t.end()) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "id:" + std::to_string(musicId) + " 音频没有缓存，获取音频源组件失败，请检查逻辑是否正确！");
        return nullptr;
    }
    return it->second->AudioSource();
}

engine::AudioSource* MusicAudioMgr::RunAudioSource(const std::string& name) const {
    auto it = m_NameToAudioDatas.find(name);
    return it == m_NameToAudioDatas.end() ? nullptr : it->second->AudioSource();
}

engine::AudioClipPtr MusicAudioMgr::GetAudioSourceByName(const std::string& name, bool isLoopData) const {
    const Table_t& t = Table(isLoopData);
    auto it = t.find(name);
    if (it == t.end()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "id:" + name + " 音频没有缓存，获取音频源组件失败，请检查逻辑是否正确！");
        return nullptr;
    }
    return it->second->Clip();
}

// Serves the once-through table alone and looks the entry up by clip name. A name no longer there
// returns early, so a second call does not queue the source again.
void MusicAudioMgr::DisposeAudioSource(const MusicAudioData& entry) {
    if (!entry.Clip()) return;
    auto it = m_NameToAudioDatas.find(entry.Clip()->Name());
    if (it == m_NameToAudioDatas.end()) return;
    // Keeps the entry alive after the erase, for the Stop and the source below.
    auto found = it->second;
    m_NameToAudioDatas.erase(it);
    found->Stop();
    FreeAudioSources.push_back(found->AudioSource());
}

// Song clips come from the music service and device files, not the asset loader, so there
// is no loader handle to release for them: the cache and the idle sources are simply dropped.
void MusicAudioMgr::OnDelete() {
    for (auto* table : {&m_NameToAudioDatas, &m_NameToLoopAudioDatas}) {
        for (auto& [name, entry] : *table) {
            entry->Stop();  // its end task must not outlive it
            // Sources in use join the idle ones, so the single loop below destroys them all. A
            // pointer obtained earlier from this manager is invalid after that.
            FreeAudioSources.push_back(entry->AudioSource());
        }
        table->clear();
    }
    for (engine::AudioSource* s : FreeAudioSources) engine::GameObject::DestroyImmediate(s);
    FreeAudioSources.clear();
}

}  // namespace dravo
