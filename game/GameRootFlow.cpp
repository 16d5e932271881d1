// The game-flow handlers of a run: begin, pause, resume, fail, revive, retry, end, exit, and the
// change to another song.
#include "audio/MusicAudioMgr.h"
#include "content/MusicLoadPanel.h"
#include "content/NetworkManager.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "game/ActorCtrl.h"
#include "game/GameRoot.h"
#include "game/NoteCtrl.h"
#include "game/PropCtrl.h"
#include "game/SettlementPanel.h"
#include "scene/SenceCtrl.h"
#include "ui/UIManager.h"

namespace dravo {

// m_Music decides which kind of song is playing. A device song goes by its name, a catalogue song
// by its id as text, so id 12 gives "12". With no current catalogue song the last name set is
// used.
std::string GameRoot::CurrentClipName() const {
    if (m_Music) return m_CurMusicName;
    const MusicData* song = MusicListDataMgr::Instance()->CurPlayingMusicData();
    return song ? std::to_string(song->id) : m_CurMusicName;
}

void GameRoot::OnManualControlJump(int scoreId) { EventManager::OncomputedJumpDis.BroadCastEvent(scoreId); }

void GameRoot::OnDestroyObj() {
    if (SenceCtrl) SenceCtrl->OnDestroyObj();
    if (NoteCtrl) NoteCtrl->OnDestroyObj();
    if (ActorCtrl) ActorCtrl->OnDestroyObj();
    if (PropCtrl) PropCtrl->OnDestroyObj();
}

// Leaves m_Music and m_CurMusicName as they are: OnEndGame still needs the device song after this,
// and a retry plays the same one.
void GameRoot::ResetRun() {
    m_GameTimer = 0.0f;
    m_ReviveScoreId = -1;
    m_BeginGame = false;
}

void GameRoot::ReleaseSongMedia() {
    MusicAudioMgr::Instance()->OnDelete();
    NetworkManager::Instance()->OnClearMusicIconDic();
}

void GameRoot::OnBeginGame() {
    MusicAudioMgr::Instance()->Play(m_CurMusicName, false);
    m_BeginGame = true;
    OnManualControlJump(0);
    m_ReviveScoreId = -1;
}

// Also drops a pending revive, so OnGameRevive must come after the pause. The order is fail, which
// pauses, then revive, which stores the score id, then resume, which jumps to it.
void GameRoot::OnPauseGame() {
    MusicAudioMgr::Instance()->Pauce(CurrentClipName());
    m_BeginGame = false;
    m_ReviveScoreId = -1;
}

void GameRoot::OnResumeGame() {
    m_BeginGame = true;
    // The music is resumed at the run's timer, so a timer moved back by OnGameFail moves the song
    // back with it.
    MusicAudioMgr::Instance()->Resume(CurrentClipName(), m_GameTimer);
    if (m_ReviveScoreId != -1) OnManualControlJump(m_ReviveScoreId);
}

void GameRoot::OnGameFail(int scoreId) {
    OnPauseGame();
    MusicListDataMgr* list = MusicListDataMgr::Instance();
    // Rewinds to the start of the failed record, stored in milliseconds: an st of 12500 puts the
    // timer at 12.5 s. With no such record the timer stays where the pause left it.
    if (const MusicScore* record = list->OnGetScoreById(scoreId))
        m_GameTimer = static_cast<float>(record->st) / MillisecondsToSeconds;
    // Progress is saved for catalogue songs only; device songs all share id 0.
    if (!m_Music) {
        if (const MusicData* song = list->CurPlayingMusicData())
            PlayerDataMgr::Instance()->OnChangePlayerMusicMaxScoreId(song->id, scoreId);
    }
}

void GameRoot::OnGameRevive(int scoreId) { m_ReviveScoreId = scoreId; }

void GameRoot::OnGameRetryNotity() {
    ResetRun();
    // The road is built again from the first record, so the retried run plays the whole song.
    if (NoteCtrl && NoteCtrl->mBaseTable) {
        // Copied first, so the row is still at hand for OnInit whatever the teardown does to the
        // controller's own reference.
        TableRef table = NoteCtrl->mBaseTable;
        NoteCtrl->OnDestroyObj();
        NoteCtrl->OnInit(table, {});
    }
}

void GameRoot::OnEndGame() {
    MusicAudioMgr::Instance()->StopAll();
    OnDestroyObj();
    ResetRun();
    ReleaseSongMedia();
    // The panel is told of a device song by pointer, and null stands for a catalogue song.
    UIManager::Instance()->OpenPanelByName(
        UIConst::SettlementPanel, std::make_shared<SettlementPanelParam>(m_Music ? &*m_Music : nullptr));
    engine::Log::Error("游戏结束，显示结算页面。");
}

void GameRoot::OnExitGame() {
    OnDestroyObj();
    ResetRun();
    UIManager::Instance()->OpenPanelByName(UIConst::UIMainPanel);
}

void GameRoot::OnChangeLevel(int songId) {
    MusicAudioMgr::Instance()->StopAllLoop();
    OnDestroyObj();
    ResetRun();
    MusicListDataMgr* list = MusicListDataMgr::Instance();
    // The current song must change before the panel data is read below, or the loading panel would
    // show the previous one.
    list->OnChangeCurMusicData(songId);
    ReleaseSongMedia();
    auto param = std::make_shared<MusicLoadPanelParam>();
    if (const MusicData* song = list->CurPlayingMusicData()) param->Data = *song;
    // The action runs after this method has returned, so the id is captured by value. The song
    // table is requested only when the panel opens.
    param->OpenAction = engine::Action<>::FromLambda([songId] {
        NetworkManager::Instance()->OnLoadMusicTable(songId, {}, true);
    });
    // Back to a catalogue song: clip names come from the id again and failures count toward the
    // saved progress.
    m_Music.reset();
    UIManager::Instance()->OpenPanelByName(UIConst::MusicLoadPanel, param);
}

// Switches the song and requests its table at once, without the teardown and loading panel of
// OnChangeLevel.
void GameRoot::OnChangeDefaultLevel(int songId) {
    MusicListDataMgr::Instance()->OnChangeCurMusicData(songId);
    NetworkManager::Instance()->OnLoadMusicTable(songId, {}, true);
}

void GameRoot::OnGoToLocalMusicNotify(AudioFile file) {
    MusicAudioMgr::Instance()->StopAllLoop();
    OnDestroyObj();
    ResetRun();
    GameDataMgr::Instance()->OnStarNumReset();
    // Cuts at the first dot: "song.mp3" becomes "song". A name without a dot is kept whole, as
    // find then returns npos.
    m_CurMusicName = file.name.substr(0, file.name.find('.'));
    ReleaseSongMedia();
    MusicData record;
    record.id = 0;
    record.singer = "";
    record.name = m_CurMusicName;
    // From here the run counts as a device song, until OnChangeLevel resets it.
    m_Music = record;
    auto param = std::make_shared<MusicLoadPanelParam>();
    param->Data = record;
    param->OpenAction = engine::Action<>::FromLambda([file] {
        NetworkManager::Instance()->OnLoadMusicByLocal(file, {});
    });
    UIManager::Instance()->OpenPanelByName(UIConst::MusicLoadPanel, param);
}

// Sets the clip name that OnBeginGame plays, so the event has to arrive before the run begins.
void GameRoot::OnChangeGameBeginMusicNameNotify(std::string name) { m_CurMusicName = std::move(name); }

}  // namespace dravo
