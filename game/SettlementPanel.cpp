/*
 * Settles a finished run: works out score and diamonds with the worn skin's bonuses, books them in
 * the player's save, and offers home, replay or the next song. OnOpen reads the run, fills the
 * widgets, saves, picks the next song and then starts sounds and preview. The ways out go through
 * Close, which keeps the caller's callback until OnClosed has tidied the screen. The real step,
 * such as a level change, runs in that callback. A run of a device song shows its result but books
 * no catalogue record.
 */
#include "game/SettlementPanel.h"

#include <cmath>
#include <limits>

#include "audio/EffectsAudioMgr.h"
#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/NetworkManager.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ActorData.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/LangIds.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/NamedPanel.h"
#include "game/PlayingPanel.h"
#include "game/SettlementSongItem.h"
#include "game/SettlementSongScroll.h"
#include "screens/DrawCardItem.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

// Shown at scale one, hidden at zero.
void Show(engine::Component* c, bool show) {
    if (c) c->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
}
void SetText(engine::Text* text, const std::string& value) {
    // Writes only a changed value and tolerates a label that the template lacks.
    if (text && text->GetText() != value) text->SetText(value);
}

template <void (SettlementPanel::*Handler)()>
void Attach(SettlementPanel* panel, UIButton* button, bool attach) {
    // The action is the same for adding and removing, so the removal finds the listener that was
    // added.
    auto action = engine::MakeAction<&SettlementPanel::template OnClick<Handler>>(panel);
    if (attach)
        UIEvent::AddListener(button, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(button, EventTriggerType::PointerClick, action);
}

// A panel built into the game opens as itself; otherwise its template opens on its own.
template <const char* const* Name>
void OpenByName() {
    // The template argument is the address of the name constant, which gives each name its own
    // NamedPanel type.
    UIManager* mgr = UIManager::Instance();
    if (!mgr) return;
    if (UIManager::HasPanel(*Name))
        mgr->OpenPanelByName(*Name);
    else
        mgr->OpenPanel<NamedPanel<Name>>();
}

const ActorTable* WornSkin() {
    // The result may be null when no row fits the worn skin; FillResult then counts both bonuses
    // as 0.
    return ActorDataMgr::Instance()->GetTableById(PlayerDataMgr::Instance()->CurActorId());
}

}  // namespace

void SettlementPanel::RegisterTypes() {
    // The tag carries the type without creating a component. Names already registered are skipped,
    // so this can run for each new panel.
    auto add = [](const char* name, auto tag) {
        using T = typename decltype(tag)::type;
        if (!engine::ComponentRegistry::Contains(name)) engine::ComponentRegistry::Register<T>(name);
    };
    add("SettlementPanelCtrl", std::type_identity<SettlementPanelCtrl>{});
    add("SettlementSongScroll", std::type_identity<SettlementSongScroll>{});
    add("SettlementSongItem", std::type_identity<SettlementSongItem>{});
    // The note meter over the suggested songs.
    DrawCardItem::RegisterType();
}

// The component types are registered before the template is asked for.
SettlementPanel::SettlementPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::SettlementPanel, (RegisterTypes(), param)) {}

// ---------------------------------------------------------------- figures

int SettlementPanel::ScoreWithBonus(int runScore, int skinScoreBonus) {
    // The bonus is a percentage whose fraction is dropped: 1234 points with a bonus of 15 give
    // 185.1, cut to 185, and a total of 1419. The sum is clamped while still a double, because
    // converting a value outside the range of int is undefined.
    const double bonus = std::trunc(static_cast<double>(skinScoreBonus) / 100.0 * static_cast<double>(runScore));
    const double total = static_cast<double>(runScore) + bonus;
    return static_cast<int>(std::clamp(total, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// With 12 picked up, a configured factor of 2 and a skin bonus of 150, the whole-number division
// gives 1 and the result is 12 * 2 * (1 + 1) = 48. A skin bonus of 0 leaves the factor at 1, while
// a configured factor of 0 gives no diamonds. The wider type holds products beyond int until the
// clamp.
int SettlementPanel::DiamondsWithBonus(int pickedUp, int configBonus, int skinDiamondBonus) {
    // Whole hundreds of the skin's percentage count: 50 gives a factor of 1, 100 a factor of 2.
    const int64_t n = int64_t{pickedUp} * configBonus * (skinDiamondBonus / 100 + 1);
    return static_cast<int>(std::clamp<int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

SettlementPanel::RunEnd SettlementPanel::RunEndOf(GlobalEnum::PlayingPanelType screen) {
    switch (screen) {
        case GlobalEnum::PlayingPanelType::GameFail: return RunEnd::Failed;
        case GlobalEnum::PlayingPanelType::Pause: return RunEnd::GaveUp;
        // Every screen other than fail and pause counts as a song played to its end.
        default: return RunEnd::Complete;
    }
}

int SettlementPanel::CaptionLangId(RunEnd end) {
    switch (end) {
        case RunEnd::Failed: return kLangSongFailed;
        case RunEnd::GaveUp: return kLangGaveUp;
        case RunEnd::Complete: break;
    }
    return kLangSongComplete;
}

// ---------------------------------------------------------------- open

void SettlementPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Must be read before the base class opens the panel, since afterwards an old and a new
    // opening look alike.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    if (!wasOpen && PanelRoot())
        if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<SettlementPanelCtrl>();
    // A second OnOpen on an open panel stops here, so one run is not booked twice. The same check
    // ends the opening if the base class did not open the panel.
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // The result (cover, then name and stars) and the button bar read from the right in a
    // right-to-left language; the home and retry marks keep their drawing.
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "ResultRect");
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "ButtonBar", {"Glyph"});
    // A fitting parameter of this call wins over the stored one. If neither fits, m_Param is null.
    if (auto given = std::dynamic_pointer_cast<SettlementPanelParam>(param))
        m_Param = given;
    else
        m_Param = std::dynamic_pointer_cast<SettlementPanelParam>(mOpenParam);
    // A parameter is for one settlement: a later open without one settles a catalogue song.
    mOpenParam.reset();

    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->OnDelete();

    m_Ctrl->AutoRelease(EventManager::OnChangeLevel.Subscribe(engine::MakeAction<&SettlementPanel::OnChangeLevel>(this)));
    m_Ctrl->AutoRelease(EventManager::OnApplicationPauseNotity.Subscribe(
        engine::MakeAction<&SettlementPanel::OnApplicationPauseNotity>(this)));
    AttachButtons(true);

    MusicListDataMgr* music = MusicListDataMgr::Instance();
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    GameDataMgr* data = GameDataMgr::Instance();
    // Keeps the template's own picture so that OnClosed can put it back in place of the song's
    // icon.
    if (m_Ctrl->MusicImage) m_SourceIcon = m_Ctrl->MusicImage->GetSprite();
    const MusicData* played = music->CurPlayingMusicData();
    m_CurMusicId = played ? played->id : 0;
    // The stars are copied once, and the display, the save and the events all use this copy.
    m_RunStars = data->StarNum();
    // The in-game panel is still on the screen the run ended from (it keeps it once closed, too).
    const auto inGame = mgr->GetPanel<PlayingPanel>();
    m_RunEnd = inGame ? RunEndOf(inGame->PanelType()) : RunEnd::Complete;
    if (m_Ctrl->SongCaption) m_Ctrl->SongCaption->OnInit(CaptionLangId(m_RunEnd));

    // Device runs are kept apart from here on: their name comes from the parameter, and no score
    // or stars are stored for a catalogue id.
    const bool device = IsDeviceRun();
    // A catalogue run books and reports only a song the catalogue knows.
    const bool catalogue = !device && m_CurMusicId > 0;
    const std::string name = device ? m_Param->CurMusicData->name : (played ? played->name : std::string());
    if (m_Ctrl->MusicName)
        m_Ctrl->MusicName->OnInit(name, GlobalEnum::TextAnchorType::Left);
    if (!device && m_CurMusicId > 0 && m_Ctrl->MusicImage) {
        const engine::SpritePtr& shown = m_Ctrl->MusicImage->GetSprite();
        if (!shown || shown->Name().find(std::to_string(m_CurMusicId)) == std::string::npos)
            if (NetworkManager* net = NetworkManager::Instance())
                net->LoadMusicIcon(m_CurMusicId, engine::MakeAction<&SettlementPanel::OnMusicIcon>(this));
    }

    // The counter stops at its maximum, because one more step would overflow.
    save->OnChangeTotalGameCounts(save->TotalGameCounts() < std::numeric_limits<int32_t>::max()
                                      ? save->TotalGameCounts() + 1
                                      : save->TotalGameCounts());
    // Needs m_CurMusicId and m_RunStars set above. It also books the score, so it has to run
    // before SaveData.
    FillResult();

    // Read before OnChangeGuide below, because the layout of the buttons depends on whether the
    // guide was done when this run was settled.
    const bool guideWasDone = save->IsGuide();
    if (catalogue) {
        save->OnRecordPlayerMusicToSettlement(m_CurMusicId);
        save->OnChangePlayerMusicDataStar(m_CurMusicId, m_RunStars);
        // Three stars or more advance the count that OnBackHomeClosed compares with 2.
        if (m_RunStars > 2) save->OnChangeAuto();
    }
    save->OnChangeGuide();
    // The run's notes go to the save first and are then zeroed, so the next settlement doesn't
    // hand them over again.
    save->OnChangeTotalNoteNum(data->TotalNoteNum());
    data->OnChangeTotalNoteNum(0);
    // The run's result is on disk from here on, whatever happens to the game later.
    save->SaveData();

    if (m_Ctrl->SettlementSongScroll) m_Ctrl->SettlementSongScroll->OnShow(true);

    m_NextPlayerMusicData = music->OnGetSettlementNextMusicData(m_CurMusicId);
    // In this check a lockState of 0 means locked. A locked next song gets the advert button, an
    // open one the plain button, and without a next song both stay hidden.
    const bool nextLocked = m_NextPlayerMusicData && m_NextPlayerMusicData->lockState == 0;
    if (guideWasDone) {
        m_OnShowNotification = nextLocked;
        Show(m_Ctrl->BackHomeBtn, true);
        Show(m_Ctrl->RetryBtn, true);
    } else {
        // The very first settlement leads only on to the next song.
        m_OnShowNotification = false;
        Show(m_Ctrl->BackHomeBtn, false);
        Show(m_Ctrl->RetryBtn, false);
    }
    // With no song to go on to (an empty save), only home and replay are offered.
    Show(m_Ctrl->NextMiddleBtn, m_NextPlayerMusicData && !nextLocked);
    Show(m_Ctrl->AdNextMiddleBtn, nextLocked);
    if (!m_NextPlayerMusicData) {
        Show(m_Ctrl->BackHomeBtn, true);
        Show(m_Ctrl->RetryBtn, true);
    }
    // Changes the current song to the next one. Replay and the run's events therefore use
    // m_CurMusicId, which was copied before this.
    if (m_NextPlayerMusicData) music->OnChangeCurMusicData(m_NextPlayerMusicData->id);

    if (catalogue) SendRunEvent("Show_Settlement");
    OnShowSettlementData();
}

void SettlementPanel::FillResult() {
    GameDataMgr* data = GameDataMgr::Instance();
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // With two stars, entries 0 and 1 are shown and entry 2 is hidden.
    for (size_t i = 0; i < m_Ctrl->StarList.size(); ++i) Show(m_Ctrl->StarList[i], static_cast<int>(i) < m_RunStars);

    const ActorTable* skin = WornSkin();
    m_EarnedDiamonds = DiamondsWithBonus(data->AddDiamondNum(), data->DiamondBonus(), skin ? skin->diamond_bonus : 0);
    SetText(m_Ctrl->AddDiamondNumText, "+ " + std::to_string(m_EarnedDiamonds));

    m_SettledScore = ScoreWithBonus(data->MusicScore(), skin ? skin->score_bonus : 0);
    SetText(m_Ctrl->ScoreNumText, std::to_string(m_SettledScore));

    if (!IsDeviceRun() && m_CurMusicId > 0) {
        // The score is handed to the save before the record is read back. The mark for a new best
        // shows if the settled score reaches the stored best: 1419 against 1419 shows it, 1419
        // against 2000 does not.
        save->OnChangePlayerMusicScore(m_CurMusicId, m_SettledScore);
        const PlayerMusicData* record = save->GetDataMyID(m_CurMusicId);
        const int best = record ? record->bestScoreNum : m_SettledScore;
        SetText(m_Ctrl->BestScoreText, std::to_string(best));
        Show(m_Ctrl->NewRect, m_SettledScore >= best);
    } else {
        // A device song has no stored best here, so its own score stands in that place and the
        // mark stays hidden.
        SetText(m_Ctrl->BestScoreText, std::to_string(m_SettledScore));
        Show(m_Ctrl->NewRect, false);
    }
}

void SettlementPanel::OnShowSettlementData() {
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
    EffectsAudioMgr* fx = EffectsAudioMgr::Instance();
    // A full set of stars gets "sound5", any lower result "sound4".
    fx->Play(m_RunStars < m_StarMaxNum ? "sound4" : "sound5", false, 1.0f);

    // One "sound6" per star, each starting when the one before has finished.
    if (!fx->ContainsClip("sound6")) fx->OnAddAudioClip("sound6");
    const engine::AudioClipPtr star = fx->GetAudioClip("sound6");
    // Without the clip the step is 0 and the sequence goes through its callbacks without a pause.
    const float step = star ? static_cast<float>(star->Length()) : 0.0f;
    engine::Sequence sounds = engine::Tweens::CreateSequence();
    sounds.SetEase(engine::Ease::Linear).SetAutoKill(true);
    // Limited by the star widgets too, so no sound plays for a star that can't be shown. With
    // three stars and a clip of 0.5 s the sounds start at 0, 0.5 and 1 s.
    const int count = std::min<int>(m_RunStars, static_cast<int>(m_Ctrl->StarList.size()));
    for (int i = 0; i < count; ++i) {
        sounds.AppendCallback([] { EffectsAudioMgr::Instance()->Play("sound6", false, 1.0f); });
        sounds.AppendInterval(step);
    }

    if (m_OnShowNotification) {
        // A hook that has been set takes the call; otherwise the panel is opened by its name.
        if (OpenChatNotificationPanel)
            OpenChatNotificationPanel();
        else
            OpenByName<&UIConst::ChatNotificationPanel>();
    }
    PlayNextPreview();
}

void SettlementPanel::PlayNextPreview() {
    if (!m_NextPlayerMusicData) return;
    const int id = m_NextPlayerMusicData->id;
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    // A preview of this song that already plays goes on undisturbed and nothing is loaded.
    if (player && player->GetIsPlaying(std::to_string(id), true)) return;
    if (NetworkManager* net = NetworkManager::Instance())
        net->LoadAudioClip(id, engine::MakeAction<&SettlementPanel::OnPreviewClip>(this), false);
}

void SettlementPanel::OnPreviewClip(engine::AudioClipPtr clip) {
    UIManager* mgr = m_UIMgr();
    // A clip that comes after the screen has gone, or for a song no longer next, is not played.
    if (!clip || !mgr || !mgr->IsOpen(this) || !m_NextPlayerMusicData ||
        clip->Name() != std::to_string(m_NextPlayerMusicData->id))
        return;
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    player->Play(clip, true);
    // With sound switched off the clip is still started as a loop and then put on hold at once.
    if (!PlayerDataMgr::Instance()->OpenSound()) player->PauceLoop(clip->Name());
}

void SettlementPanel::OnMusicIcon(std::shared_ptr<engine::Sprite> sprite) {
    UIManager* mgr = m_UIMgr();
    // The icon can arrive after the screen has closed. OnClosed has then restored the template's
    // picture, and a late icon must not replace it.
    if (sprite && m_Ctrl && m_Ctrl->MusicImage && mgr && mgr->IsOpen(this)) m_Ctrl->MusicImage->SetSprite(std::move(sprite));
}

// ---------------------------------------------------------------- events

void SettlementPanel::OnChangeLevel(int) { Close(); }

void SettlementPanel::OnApplicationPauseNotity() {
    // Arms the callback that shows the banner again once the native advert is closed.
    if (BrovikADManager* ads = BrovikADManager::instance)
        ads->onNativeClose.Set(engine::MakeAction<&SettlementPanel::OnNativeAdClose>(this));
}

void SettlementPanel::OnNativeAdClose() {
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
}

// ---------------------------------------------------------------- buttons

void SettlementPanel::AttachButtons(bool attach) {
    // The flag makes a repeated call do nothing, so a button never gets the same listener twice
    // from here.
    if (!m_Ctrl || m_ButtonsAttached == attach) return;
    m_ButtonsAttached = attach;
    Attach<&SettlementPanel::OnBackHomeBtn>(this, m_Ctrl->BackHomeBtn, attach);
    Attach<&SettlementPanel::OnRetryBtn>(this, m_Ctrl->RetryBtn, attach);
    Attach<&SettlementPanel::OnNextMiddleBtn>(this, m_Ctrl->NextMiddleBtn, attach);
    Attach<&SettlementPanel::OnAdNextMiddleBtn>(this, m_Ctrl->AdNextMiddleBtn, attach);
}

// Leaving happens in the callback, after the panel has closed and its sounds have stopped. Replay
// and next follow the same pattern.
void SettlementPanel::OnBackHomeBtn() { Close(engine::MakeAction<&SettlementPanel::OnBackHomeClosed>(this)); }

void SettlementPanel::OnBackHomeClosed() {
    // After the second settlement with three stars the rating panel comes, once.
    engine::Action<> openAction;
    // In other cases the action stays empty and the main panel opens with nothing to follow.
    if (PlayerDataMgr::Instance()->AutoOpenEvaluation() == 2)
        openAction = engine::MakeAction<&SettlementPanel::OnMainPanelOpened>(this);
    if (OpenMainPanel)
        OpenMainPanel(GlobalEnum::MainPanelType::MusicList, openAction);
    else
        OpenByName<&UIConst::UIMainPanel>();
}

void SettlementPanel::OnMainPanelOpened() {
    auto closeAction = engine::MakeAction<&SettlementPanel::OnEvaluationClosed>(this);
    if (OpenEvaluationPanel)
        OpenEvaluationPanel(closeAction);
    else
        OpenByName<&UIConst::EvaluationPanel>();
    // Moves the count past 2, so the next return home doesn't bring the rating panel again.
    PlayerDataMgr::Instance()->OnChangeAuto();
}

void SettlementPanel::OnEvaluationClosed() {
    if (OpenChatNotificationPanel)
        OpenChatNotificationPanel();
    else
        OpenByName<&UIConst::ChatNotificationPanel>();
}

void SettlementPanel::OnRetryBtn() { Close(engine::MakeAction<&SettlementPanel::OnRetryClosed>(this)); }

void SettlementPanel::OnRetryClosed() {
    // A device song restarts through its file, looked up by name, since it has no catalogue id to
    // send. If the file is gone, the error is logged and no song starts.
    if (IsDeviceRun()) {
        const std::string& name = m_Param->CurMusicData->name;
        if (const AudioFile* file = LocalMusicDataMgr::Instance()->OnGetFileByName(name))
            EventManager::OnGoToLocalMusicNotify.BroadCastEvent(*file);
        else
            engine::Log::Error("要查找的本地音乐：" + name + "不存在");
        return;
    }
    if (m_CurMusicId <= 0) return;
    SendRunEvent("Click_Replay");
    EventManager::OnChangeLevel.BroadCastEvent(m_CurMusicId);
}

void SettlementPanel::OnNextMiddleBtn() {
    // Checked before closing, because a panel closed without a next song would lead nowhere.
    if (!m_NextPlayerMusicData) return;
    Close(engine::MakeAction<&SettlementPanel::OnNextClosed>(this));
}

void SettlementPanel::OnNextClosed() {
    if (!m_NextPlayerMusicData) return;
    // The id is copied before the broadcast, so the event names the song that was started even if
    // a listener changes the panel's next song.
    const int id = m_NextPlayerMusicData->id;
    EventManager::OnChangeLevel.BroadCastEvent(id);
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Click_next_song", {{"song_id", id}});
}

void SettlementPanel::OnAdNextMiddleBtn() {
    if (!m_NextPlayerMusicData) return;
    BrovikADManager* ads = BrovikADManager::instance;
    // Without an advert service or a loaded advert the tips panel opens and this screen stays, so
    // the player can still choose another way on.
    if (!ads || !ads->IsAvailableRewardVideo(AdNextPlacement)) {
        if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<NoAdvertisingTipsPanel>();
        return;
    }
    // Set before the advert is shown, so that the reward finds its handler.
    ads->onRewardComplete.Set(engine::MakeAction<&SettlementPanel::OnAdNextReward>(this));
    ads->ShowRewardVideo(AdNextPlacement);
}

void SettlementPanel::OnAdNextReward() {
    UIManager* mgr = m_UIMgr();
    // The reward is for this screen's next song; a screen already gone grants nothing.
    if (!m_NextPlayerMusicData || !mgr || !mgr->IsOpen(this)) return;
    // The unlock comes before the move to the next song, so the level starts with the song already
    // open.
    if (const MusicData* song = MusicListDataMgr::Instance()->GetMusicDataById(m_NextPlayerMusicData->id))
        PlayerDataMgr::Instance()->OnUnlockMusicData(*song);
    OnNextMiddleBtn();
}

// ---------------------------------------------------------------- close

void SettlementPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    // A panel that isn't open skips the tidying, so the sounds of whatever followed it are not
    // stopped. The base class gets the caller's callback directly.
    if (!mgr || !mgr->IsOpen(this)) {
        UIBasePanel::Close(std::move(callBack));
        return;
    }
    if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
    EventManager::OnCloseChatNotificationNotify.BroadCastEvent();
    // The screen is tidied before the way on starts, so the music stopped here is the screen's own
    // preview and never what the next screen starts.
    m_CloseCallBack = std::move(callBack);
    // The caller's callback is stored before this call, because OnClosed may run inside it and
    // takes the callback from the member.
    UIBasePanel::Close(engine::MakeAction<&SettlementPanel::OnClosed>(this));
}

void SettlementPanel::OnClosed() {
    // The kept panel goes back to its template's picture, so a later opening doesn't start with
    // this song's icon.
    if (m_Ctrl && m_Ctrl->MusicImage) m_Ctrl->MusicImage->SetSprite(m_SourceIcon);
    AttachButtons(false);
    GameDataMgr::Instance()->OnChangeAdWatchRewardId(0);
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAllLoop();
        player->StopAll();
    }
    // The callback is moved out and the member emptied before the call. It may open or close this
    // panel again, and a callback stored then must not be wiped or run twice.
    engine::Action<> callBack = std::move(m_CloseCallBack);
    m_CloseCallBack = {};
    if (callBack) callBack();
}

// ---------------------------------------------------------------- analytics

void SettlementPanel::SendRunEvent(const char* name) {
    // Callers make sure that a catalogue song was played, so song_id is above 0. Without a network
    // manager the event is dropped.
    if (NetworkManager* net = NetworkManager::Instance())
        net->OnLogEvent(name, {{"song_id", m_CurMusicId}, {"star", m_RunStars}});
}

}  // namespace dravo
