#pragma once
// Starts the game and owns the run's clock: the start-up order (catalogue, save, language, loading
// screen, what the player sees first), the game-flow events of a run, and saving when the
// application loses focus or quits. Holds the four scene controllers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/events/IRelease.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicData.h"
#include "game/GameRootClock.h"
#include "game/PlatformServices.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class TextAsset;
}  // namespace engine

namespace dravo {

class ActorCtrl;
class CameraFollow;
class NoteCtrl;
class PropCtrl;
class SenceCtrl;

class GameRoot : public Singleton<GameRoot>, public IGameClock {
public:
    static constexpr int64_t LowMemoryMB = 2400;
    static constexpr const char* ResourceRoot = "2025DravoResource";
    static constexpr float MillisecondsToSeconds = 1000.0f;
    // How long the notice that this start will not be saved stays up: long enough to read.
    static constexpr float kSavingOffNoticeSeconds = 6.0f;

    // Set up with the scene.
    dravo::SenceCtrl* SenceCtrl = nullptr;
    dravo::ActorCtrl* ActorCtrl = nullptr;
    dravo::NoteCtrl* NoteCtrl = nullptr;
    dravo::PropCtrl* PropCtrl = nullptr;
    dravo::CameraFollow* CamFollow = nullptr;

    float m_GameTimer = 0.0f;
    bool m_BeginGame = false;
    int32_t m_ReviveScoreId = -1;
    std::shared_ptr<engine::RenderTexture> ActorRt;
    engine::GameObject* BlackObj = nullptr;
    engine::GameObject* m_EventSystem = nullptr;
    engine::Camera* MainCameras = nullptr;
    std::string m_CurMusicName;
    std::optional<MusicData> m_Music;

    // Small devices keep to 30 frames a second.
    static int FrameRateFor(int64_t systemMemoryMB);

    // IGameClock
    float GameTimer() const override { return m_GameTimer; }
    bool BeginGame() const override { return m_BeginGame; }
    bool PlaysDeviceSong() const override { return m_Music.has_value(); }

    void OnManualControlJump(int scoreId);
    void OnDestroyObj();
    void SaveData();
    // The device audio-file fetcher's reply (a JSON array of files).
    void OnAudioFilesReceived(const std::string& jsonArray);

    // Game-flow handlers.
    void OnBeginGame();
    void OnPauseGame();
    void OnResumeGame();
    void OnEndGame();
    void OnChangeLevel(int songId);
    void OnChangeDefaultLevel(int songId);
    void OnGameFail(int scoreId);
    void OnGameRevive(int scoreId);
    void OnExitGame();
    void OnGameRetryNotity();
    void OnGoToLocalMusicNotify(AudioFile file);
    void OnChangeGameBeginMusicNameNotify(std::string name);

    // Start-up, step by step (public so that a boot can be followed).
    void OnMusicListLoaded();
    void OnLangLoaded(const std::shared_ptr<engine::TextAsset>& text);
    void OnInit();
    void OnLoadingPanelClose();

    // The clip name of the song playing: a device song's name, else the current song id.
    std::string CurrentClipName() const;
    // The loading screen has closed and the first screen was chosen.
    bool StartedUp() const { return m_StartedUp; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Where the listener was in the run's song at this frame's start (played, less the output
    // latency, less the player's audio offset), or nothing without a sound device that plays on
    // its own clock.
    // waiting: the song was just started or moved and nothing of it is out of the device yet.
    std::optional<double> HeardSongTime(bool* waiting = nullptr) const;

private:
    void ResetRun();
    void ReleaseSongMedia();
    void OnSplashOpen();
    void OnSplashClose();
    bool m_StartedUp = false;
    GameRootClock m_Clock;
    // The game-flow handlers, held while the component is enabled.
    std::vector<IReleasePtr> m_Subscriptions;
};

}  // namespace dravo
