#pragma once
// The panel open during a run: the ready screen with the best score and the skin strip, the HUD
// (score, Perfect streak, collected notes, progress with three star slots, lives), the pause
// screen and the fail screen with its five-second countdown, revive, give-up and retry.
//
// It talks to the game root only through events: OnBeginGame (start the song from its start),
// OnResumeGame, OnPauseGame, OnGameRevive(score id), OnGameRetryNotity, OnEndGame, OnExitGame.
// A retry from the fail screen puts the panel back on its ready screen with the run's counters
// reset; the next start raises OnBeginGame, so the song and the jumps start again from the first
// record. The listeners of OnGameRetryNotity own the rest: the clock back to 0 and the road
// rebuilt from the start of the song.
#include <memory>
#include <string>

#include "core/GlobalEnum.h"
#include "data/MusicData.h"
#include "engine/core/Delegate.h"
#include "engine/ui/PointerEventData.h"
#include "game/PlayingPanelCtrl.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class PlayingPanelParam : public UIOpenParameterBase {
public:
    PlayingPanelParam() = default;
    explicit PlayingPanelParam(MusicData data) : CurMusicData(std::move(data)) {}
    MusicData CurMusicData;
};

class PlayingPanel : public UIBasePanel {
public:
    using PanelTypeT = GlobalEnum::PlayingPanelType;
    using Score = GlobalEnum::ScoreState;

    // The rewarded advert that buys a revive.
    static constexpr int FailCountDownSeconds = 5;

    explicit PlayingPanel(UIOpenParameterPtr param);

    // Makes the song-loading screen open this panel for the loaded song.
    static void InstallHandOver();
    static void RegisterTypes();

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    PanelTypeT PanelType() const { return m_PanelType; }
    void PanelType(PanelTypeT type);
    int GameFailCountDown() const { return m_GameFailCountDown; }
    int NoteNum() const { return m_NoteNum; }
    int GameFailScoreId() const { return m_GameFailScoreId; }
    bool IsGameRetry() const { return m_isGameRetry; }
    const MusicData& CurMusicData() const { return m_CurMusicData; }
    bool StoreShown() const { return m_StoreShown; }
    // Whether the countdown, its first step or its end is pending.
    bool CountDownRunning() const;

    // Event handlers.
    void OnGameFail(int scoreId);
    void OnUpdatesScore(Score state);
    void OnUpdateStarObj(float x);
    void OnEndGame();
    void OnChangeLife();
    void OnChangeMaxLifeNum();
    void OnGameRetryNotity();
    void OnPauseGame();
    void OnApplicationPauseNotity();
    void OnCloseReadyStoreNotify();

    // Buttons.
    void OnPauseBtn();
    void OnPausePanelBackHomeBtn();
    void OnResumeBtn();
    void OnReviveBtn();
    void OnNotReviveBtn();
    void OnReadyPanelBackHomeBtn();
    void OnGameBeginBtn();
    void OnRetryBtn();
    void OnStoreBtn();

    void OnStorePanel(bool show);
    // A button's click, forwarded to its handler.
    template <void (PlayingPanel::*Handler)()>
    void OnClick(engine::PointerEventData&) {
        (this->*Handler)();
    }
    void OnInitStarPos();
    void OnUpdateProgress();
    // Every second on the fail screen.
    void CountDown();

private:
    void OnChangePanel();
    void SetCountDown(int seconds);
    void StartFailCountDown();
    void OnCountDownEnd();
    // The revive itself, once it is paid for (or free without an advert bridge).
    void Revive();
    void OnNativeAdOpen();
    void OnNativeAdClose();
    void ResetRunCounters();
    void SetLivesFromSong();
    void SendSongEvent(const std::string& name, const char* key = nullptr, int value = 0);
    void AttachButtons(bool attach);
    void KillStarFlight();
    void OnBackHomeClosed();


    PlayingPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<PlayingPanelParam> m_Param;
    int m_GameFailCountDown = FailCountDownSeconds;
    int m_NoteNum = 0;
    int m_GameFailScoreId = 0;
    PanelTypeT m_PanelType = PanelTypeT::Ready;
    MusicData m_CurMusicData;
    bool m_isGameRetry = false;
    bool m_StoreShown = false;
    bool m_ButtonsAttached = false;
};

}  // namespace dravo
