// The level lists: a catalogue song (score, audio, theme, scene, actor, track, props, then the
// designed one-second wait) and a song from the device's own music (decode and score it first).
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/ActorCtrl.h"
#include "game/GameRoot.h"
#include "game/NoteCtrl.h"
#include "game/PropCtrl.h"
#include "scene/SenceCtrl.h"

namespace dravo {
namespace {

using Done = std::function<void()>;

engine::Action<> Call(Done done) { return engine::Action<>::FromLambda(std::move(done)); }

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
                musicId, engine::Action<engine::AudioClipPtr>::FromLambda([done](engine::AudioClipPtr) { done(); }),
                false);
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
    std::vector<Step> steps;
    steps.push_back([musicId](Done done) {
        BrovikMusicManager* music = BrovikMusicManager::instance;
        if (!music) return;
        music->onMusicConfigCallBack = BrovikMusicManager::TextCallback::FromLambda([done](const std::string& text) {
            MusicListDataMgr::Instance()->OnGetScoreById(text);
            done();
        });
        music->onTableCallBackFailure = BrovikMusicManager::FailCallback::FromLambda(
            [] { NetworkManager::Instance()->OnChangeDefaultLevel(); });
        music->getMusicConfig(musicId);
    });
    AppendSharedSteps(steps, true, musicId);
    steps.push_back([](Done done) { TimeMgr::Instance()->AddTask(1.0f, false, Call(done)); });
    if (isClearNetList) RunList(std::move(steps));
}

void NetworkManager::OnLoadMusicByLocal(const AudioFile& audioFile, engine::Action<> callBack) {
    (void)callBack;
    StopRoutines();
    std::vector<Step> steps;
    steps.push_back([audioFile](Done done) {
        NetworkManager::Instance()->LoadLocalAudioFile(
            audioFile, engine::Action<engine::AudioClipPtr>::FromLambda([done](engine::AudioClipPtr clip) {
                if (!clip) return;
                if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->OnAddMusic(clip, false);
                NetworkManager* net = NetworkManager::Instance();
                std::vector<CustomMusic> beats = net->DetectBeats(*clip);
                net->SaveBeatsToJson(beats);
                done();
            }));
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
