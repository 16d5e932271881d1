#pragma once
// The screen at the end of a run: the song, its stars, the score with the skin's bonus, the diamonds
// of the run, the best score with a new-record mark, and the suggested songs below. Opening it books
// the result into the save (stars, best score, the settlement and note counters, the tutorial flag),
// chooses the next song and makes it the current song. Four ways on: back home, replay, next song,
// and next song after a rewarded advert when that song is locked.
//
// Opened by the game flow with a SettlementPanelParam: the device song of a device-music run, or
// nothing for a catalogue song (the catalogue's current song is then the song just played). A
// device-music run books nothing and reports nothing.
#include <functional>
#include <memory>
#include <optional>

#include "core/GlobalEnum.h"
#include "data/MusicData.h"
#include "data/PlayerData.h"
#include "engine/core/Delegate.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "game/SettlementPanelCtrl.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class SettlementPanelParam : public UIOpenParameterBase {
public:
    SettlementPanelParam() = default;
    explicit SettlementPanelParam(const MusicData* deviceSong) {
        if (deviceSong) CurMusicData = *deviceSong;
    }
    // The device song of a device-music run; nothing for a catalogue song.
    std::optional<MusicData> CurMusicData;
};

class SettlementPanel : public UIBasePanel {
public:
    // How the run ended, told by the caption under the song's name.
    enum class RunEnd { Complete, Failed, GaveUp };

    static constexpr int m_StarMaxNum = 3;
    static constexpr const char* AdNextPlacement = "ADNext";

    // The screens this one leads to. Each screen's panel installs its own opener; until it does, the
    // panel of that name is opened through the panel manager without a parameter.
    static inline std::function<void(GlobalEnum::MainPanelType, engine::Action<> openAction)> OpenMainPanel;
    static inline std::function<void(engine::Action<> closeAction)> OpenEvaluationPanel;
    static inline std::function<void()> OpenChatNotificationPanel;

    explicit SettlementPanel(UIOpenParameterPtr param);
    static void RegisterTypes();

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    int CurMusicId() const { return m_CurMusicId; }
    int RunStars() const { return m_RunStars; }
    RunEnd HowTheRunEnded() const { return m_RunEnd; }
    // The in-game panel's screen when the run ended: the song played to its end, the fail screen, or
    // the pause screen left for home.
    static RunEnd RunEndOf(GlobalEnum::PlayingPanelType screen);
    static int CaptionLangId(RunEnd end);
    int SettledScore() const { return m_SettledScore; }
    int EarnedDiamonds() const { return m_EarnedDiamonds; }
    bool IsDeviceRun() const { return m_Param && m_Param->CurMusicData.has_value(); }
    const std::optional<PlayerMusicData>& NextPlayerMusicData() const { return m_NextPlayerMusicData; }
    bool OnShowNotification() const { return m_OnShowNotification; }

    // Event handlers.
    void OnChangeLevel(int id);
    void OnApplicationPauseNotity();

    // Buttons.
    void OnBackHomeBtn();
    void OnRetryBtn();
    void OnNextMiddleBtn();
    void OnAdNextMiddleBtn();
    template <void (SettlementPanel::*Handler)()>
    void OnClick(engine::PointerEventData&) {
        (this->*Handler)();
    }

    // The settled score and the diamonds shown, from the run's figures and the worn skin's bonuses.
    static int ScoreWithBonus(int runScore, int skinScoreBonus);
    static int DiamondsWithBonus(int pickedUp, int configBonus, int skinDiamondBonus);

private:
    void FillResult();
    void OnShowSettlementData();
    void PlayNextPreview();
    void OnPreviewClip(engine::AudioClipPtr clip);
    void OnMusicIcon(std::shared_ptr<engine::Sprite> sprite);
    void OnNativeAdClose();
    void OnAdNextReward();
    void AttachButtons(bool attach);
    void OnClosed();
    void OnBackHomeClosed();
    void OnMainPanelOpened();
    void OnEvaluationClosed();
    void OnRetryClosed();
    void OnNextClosed();
    void SendRunEvent(const char* name);

    SettlementPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<SettlementPanelParam> m_Param;
    int m_CurMusicId = 0;
    engine::SpritePtr m_SourceIcon;
    std::optional<PlayerMusicData> m_NextPlayerMusicData;
    bool m_OnShowNotification = false;
    int m_RunStars = 0;
    RunEnd m_RunEnd = RunEnd::Complete;
    int m_SettledScore = 0;
    int m_EarnedDiamonds = 0;
    bool m_ButtonsAttached = false;
    // What runs once the close has finished (next song, replay, back home).
    engine::Action<> m_CloseCallBack;
};

}  // namespace dravo
