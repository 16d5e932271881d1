#pragma once
// Loads content as ordered lists of steps run one at a time with progress (start-up, a level,
// a device song), fetches song media, and forwards analytics events to the host.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "content/BeatDetector.h"
#include "core/Singleton.h"
#include "engine/core/Delegate.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace dravo {

class AudioFile;

class NetworkManager : public Singleton<NetworkManager> {
public:
    // A step starts its work and calls its completion once, at once or later.
    using Step = std::function<void(std::function<void()> done)>;
    using LogValue = std::variant<int32_t, std::string>;
    using LogParams = std::vector<std::pair<std::string, LogValue>>;  // in the caller's order

    int32_t LoadNum() const { return m_LoadNum; }
    void SetLoadNum(int32_t value);
    float Progress() const { return m_Progress; }
    int32_t MaxLoadNum() const { return m_MaxLoadNum; }
    bool Running() const { return m_Running; }

    // The start-up list (tables, pools, sound effects, skin icons), run by the loading screen.
    void OnInit();
    std::vector<Step> StartupSteps();

    // The level list of a catalogue song; every caller clears the list first and so runs it.
    void OnLoadMusicTable(int musicId, engine::Action<> callBack, bool isClearNetList);
    // The level list of a song from the device's own music.
    void OnLoadMusicByLocal(const AudioFile& audioFile, engine::Action<> callBack);

    // Replaces the list and runs it. Completions of an abandoned list are ignored.
    void RunList(std::vector<Step> steps);
    // Stops the runner and every fetch of this component, and empties the list.
    void StopRoutines();

    // Raises OnChangeDefaultLevel with the first catalogue song: a failed song falls back to it.
    void OnChangeDefaultLevel();
    void OnLogEvent(const std::string& eventName, const LogParams& paramDic = {});

    // A level load that cannot go on (no score, no audio, nothing to play): a catalogue song falls
    // back to the first song, unless it is the first song; otherwise the load ends as failed, with a
    // notice on the song-loading screen and the way back to the main panel.
    void OnLevelLoadFailed(const std::string& why);
    // Why the last level load ended as failed; empty while none has (a new load clears it).
    const std::string& LoadFailure() const { return m_LoadFailure; }

    // Song media. Where a failure callback is given it hears why the clip cannot be had (the level
    // lists pass one); without it a failed path falls back to the first song and a file that does
    // not decode is only logged.
    using Failure = engine::Action<std::string>;
    void LoadAudioClip(int id, engine::Action<engine::AudioClipPtr> callback, bool isLoop, Failure onFailure = {});
    void LoadAudio(const std::string& url, const std::string& id, engine::Action<engine::AudioClipPtr> action,
                   Failure onFailure = {});
    void LoadMusicIcon(int id, engine::Action<std::shared_ptr<engine::Sprite>> callback);
    void LoadTexture(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> action);
    void LoadLocalAudioFile(const AudioFile& audioFile, engine::Action<engine::AudioClipPtr> callBack,
                            Failure onFailure = {});
    void OnClearMusicIconDic();
    size_t CachedIconCount() const { return m_MusicIconDic.size(); }

    // Scores for device songs: beats by window energy (or, when the settings choose the precise
    // detector, by the beat tracker), then one record per beat.
    std::vector<CustomMusic> DetectBeats(const engine::AudioClip& clip) const;
    void SaveBeatsToJson(std::vector<CustomMusic>& beatTimes);

    const float energyThreshold = 0.1f;
    const float minBeatInterval = 0.4f;
    const float longBeatInterval = 1.0f;
    const float graveBeatInterval = 0.3f;
    const int32_t sampleWindow = 1024;

    void Update() override;
    void OnDestroy() override;

private:
    void RunnerStep();
    // The level list's score request. Answers come in request order into one slot: while older
    // requests are still owed an answer, the answer that arrives is theirs (an abandoned load's).
    void RequestScore(int musicId, std::function<void()> done);
    void ArmScoreAnswer(int musicId, uint64_t generation, std::function<void()> done);
    std::function<void()> Completion();

    float m_Progress = 0;
    int32_t m_MaxLoadNum = 0;
    int32_t m_LoadNum = 0;
    std::vector<Step> m_NetWorkList;
    int32_t m_Position = 0;
    bool m_Running = false;
    uint64_t m_Generation = 0;
    std::map<std::string, std::shared_ptr<engine::Sprite>> m_MusicIconDic;
    int m_ScoreRequests = 0;  // score requests not answered yet
    int m_LevelMusicId = 0;  // the catalogue song of the level list; 0 for a device song
    std::string m_LoadFailure;

};

}  // namespace dravo
