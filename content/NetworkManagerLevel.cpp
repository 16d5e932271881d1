// The level lists: a catalogue song (score, audio, theme, scene, actor, track, props, then the
// designed one-second wait) and a song from the device's own music (decode and score it first).
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "content/MusicLoadPanel.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "core/UIConst.h"
#include "engine/log/Log.h"
#include "engine/media/FileNames.h"
#include "engine/scene/World.h"
#include "game/ActorCtrl.h"
#include "game/GameRoot.h"
#include "game/NoteCtrl.h"
#include "game/PropCtrl.h"
#include "scene/SenceCtrl.h"
#include "ui/UIManager.h"

namespace dravo {
namespace {

using Done = std::function<void()>;

engine::Action<> Call(Done done) { return engine::Action<>::FromLambda(std::move(done)); }

void Fail(const std::string& why) {
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLevelLoadFailed(why);
}

NetworkManager::Failure FailWith() { return NetworkManager::Failure::FromLambda([](std::string why) { Fail(why); }); }

// The served score as the current score; a text that does not parse or holds no record is no
// score: nothing of it stays current, and the load takes the failure path.
bool TakeScore(const std::string& text) {
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    std::optional<std::vector<MusicScore>> list = ParseMusicScoreList(text);
    if (list && !list->empty()) {
        music->OnSetLocalMusicTable(std::move(*list));
        return true;
    }
    // A score can be megabytes of anything: the log gets a short, escaped excerpt.
    const std::string excerpt = engine::LogExcerpt(text);
    if (!list) engine::Log::Error("乐谱解析失败,解析的内存为：" + excerpt);
    music->OnSetLocalMusicTable({});
    Fail(list ? "the score has no records" : "the score does not parse: " + excerpt);
    return false;
}

// A record due after the music has ended would keep the run going in silence, possibly for days:
// the score ends with the song. False (and the failure path) when nothing is left.
bool FitScoreToClip(const engine::AudioClip& clip) {
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    const std::vector<MusicScore>* scores = music->CurMusicScoreList();
    if (!scores) return true;
    const double endMs = clip.Length() * 1000.0;
    std::vector<MusicScore> kept;
    kept.reserve(scores->size());
    for (const MusicScore& s : *scores)
        if (s.st <= endMs) kept.push_back(s);
    const size_t dropped = scores->size() - kept.size();
    if (dropped == 0) return true;
    engine::Log::Warning("乐谱有" + std::to_string(dropped) + "条记录在歌曲结束（" +
                         std::to_string(static_cast<int64_t>(endMs)) + "毫秒）之后，已去掉");
    if (kept.empty()) {
        music->OnSetLocalMusicTable({});
        Fail("every record of the score lies past the song's end");
        return false;
    }
    music->OnSetLocalMusicTable(std::move(kept));
    return true;
}

// The scene row of the chosen theme.
const SceneResTable* ChosenScene() {
    GameDataMgr* data = GameDataMgr::Instance();
    const GameResTable* theme = data->CurGameResTable();
    if (!theme) return nullptr;
    for (const SceneResTable& row : data->SceneTable())
        if (row.id == theme->scene_id) return &row;
    return nullptr;
}

// The scene's game root; none is made here when the scene has none.
GameRoot* SceneRoot() { return engine::World::Instance().FindObjectOfType<GameRoot>(); }

// A controller the scene lacks is logged and its step completes, so the load still ends.
bool Ready(const void* ctrl, const char* name, const Done& done) {
    if (ctrl) return true;
    engine::Log::Error(std::string("关卡加载：场景中没有") + name);
    done();
    return false;
}

// Steps 2 and 4 to 9 of a catalogue song: what a device song shares with it.
void AppendSharedSteps(std::vector<NetworkManager::Step>& steps, bool withAudio, int musicId) {
    steps.push_back([](Done done) {
        EventManager::OnScrewPlatShortNotify.BroadCastEvent();
        done();
    });
    if (withAudio) {
        steps.push_back([musicId](Done done) {
            NetworkManager::Instance()->LoadAudioClip(
                musicId, engine::Action<engine::AudioClipPtr>::FromLambda([done](engine::AudioClipPtr clip) {
                    if (clip && FitScoreToClip(*clip)) done();
                }),
                false, FailWith());
        });
    }
    steps.push_back([](Done done) { GameDataMgr::Instance()->GetRandomGameResTable(Call(done)); });
    steps.push_back([](Done done) {
        GameRoot* root = SceneRoot();
        if (!Ready(root ? root->SenceCtrl : nullptr, "SenceCtrl", done)) return;
        root->SenceCtrl->OnInit(TableRef(ChosenScene()), Call(done));
    });
    steps.push_back([](Done done) {
        GameRoot* root = SceneRoot();
        if (!Ready(root ? root->ActorCtrl : nullptr, "ActorCtrl", done)) return;
        const ActorTable* skin = ActorDataMgr::Instance()->GetTableById(PlayerDataMgr::Instance()->CurActorId());
        root->ActorCtrl->OnInit(TableRef(skin), Call(done));
    });
    steps.push_back([](Done done) {
        GameRoot* root = SceneRoot();
        if (!Ready(root ? root->NoteCtrl : nullptr, "NoteCtrl", done)) return;
        root->NoteCtrl->OnInit(TableRef(GameDataMgr::Instance()->CurGameResTable()), Call(done));
    });
    steps.push_back([](Done done) {
        GameRoot* root = SceneRoot();
        if (!Ready(root ? root->PropCtrl : nullptr, "PropCtrl", done)) return;
        root->PropCtrl->OnInit(TableRef(GameDataMgr::Instance()->CurGameResTable()), Call(done));
    });
}

}  // namespace

void NetworkManager::OnLoadMusicTable(int musicId, engine::Action<> callBack, bool isClearNetList) {
    (void)callBack;
    if (isClearNetList) StopRoutines();
    m_LevelMusicId = musicId;
    m_LoadFailure.clear();
    std::vector<Step> steps;
    steps.push_back([musicId](Done done) { NetworkManager::Instance()->RequestScore(musicId, std::move(done)); });
    AppendSharedSteps(steps, true, musicId);
    steps.push_back([](Done done) { TimeMgr::Instance()->AddTask(1.0f, false, Call(done)); });
    if (isClearNetList) RunList(std::move(steps));
}

void NetworkManager::OnLoadMusicByLocal(const AudioFile& audioFile, engine::Action<> callBack) {
    (void)callBack;
    StopRoutines();
    m_LevelMusicId = 0;
    m_LoadFailure.clear();
    std::vector<Step> steps;
    steps.push_back([audioFile](Done done) {
        NetworkManager::Instance()->LoadLocalAudioFile(
            audioFile,
            engine::Action<engine::AudioClipPtr>::FromLambda([done](engine::AudioClipPtr clip) {
                if (!clip) return Fail("no clip was made");
                if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->OnAddMusic(clip, false);
                NetworkManager* net = NetworkManager::Instance();
                std::vector<CustomMusic> beats = net->DetectBeats(*clip);
                // Nothing loud enough for a beat: a run without a platform is no run.
                if (beats.empty()) return Fail("no beat was found in the song");
                net->SaveBeatsToJson(beats);
                done();
            }),
            FailWith());
    });
    AppendSharedSteps(steps, false, 0);
    steps.push_back([](Done done) {
        TimeMgr::Instance()->AddTask(1.0f, false, Call([done] {
                                         engine::Log::Info("===延迟完成===");
                                         done();
                                     }));
    });
    RunList(std::move(steps));
}

}  // namespace dravo

namespace dravo {

void NetworkManager::RequestScore(int musicId, std::function<void()> done) {
    BrovikMusicManager* music = BrovikMusicManager::instance;
    if (!music) return;
    ++m_ScoreRequests;
    ArmScoreAnswer(musicId, m_Generation, std::move(done));
    music->getMusicConfig(musicId);
}

void NetworkManager::ArmScoreAnswer(int musicId, uint64_t generation, std::function<void()> done) {
    BrovikMusicManager* music = BrovikMusicManager::instance;
    if (!music) return;
    // True when the answer is this load's; an older request's answer re-arms the slots for ours.
    auto ours = [this, musicId, generation, done]() {
        if (m_ScoreRequests > 0) --m_ScoreRequests;
        if (m_ScoreRequests > 0) {
            ArmScoreAnswer(musicId, generation, done);
            return false;
        }
        return generation == m_Generation;
    };
    music->onMusicConfigCallBack = BrovikMusicManager::TextCallback::FromLambda([ours, done](const std::string& text) {
        if (ours() && TakeScore(text)) done();
    });
    music->onTableCallBackFailure = BrovikMusicManager::FailCallback::FromLambda([ours, musicId] {
        if (ours()) Fail("the music service has no score for song " + std::to_string(musicId));
    });
}

void NetworkManager::OnLevelLoadFailed(const std::string& why) {
    const int songId = m_LevelMusicId;
    engine::Log::Error("关卡加载失败（" + (songId > 0 ? "歌曲" + std::to_string(songId) : std::string("本地歌曲")) +
                       "）：" + engine::ValidUtf8(why));
    StopRoutines();
    // A catalogue song takes the road of a missing one: the first song instead. The first song
    // itself has nothing to fall back to.
    const std::vector<MusicData>& songs = MusicListDataMgr::Instance()->AllMusicDatas();
    if (songId > 0 && !songs.empty() && songs.front().id != songId) {
        OnChangeDefaultLevel();
        return;
    }
    m_LoadFailure = why.empty() ? "the song cannot be loaded" : why;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (std::shared_ptr<MusicLoadPanel> panel = ui->GetOpenPanel<MusicLoadPanel>())
        panel->OnLoadFailed();
    else
        ui->OpenPanelByName(UIConst::UIMainPanel);
}

}  // namespace dravo
