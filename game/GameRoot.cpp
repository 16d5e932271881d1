/*
 * Carries the game from launch to its first screen, then keeps the run's time in step with the
 * music. Start-up is a chain of callbacks: the song list loads first, then the save and the
 * language text, then the loading panel opens, and its closing picks the first screen. During a
 * run Update moves m_GameTimer through m_Clock, fed with the song position the listener hears.
 * Pausing and resuming arrive as events, whose handlers are subscribed while the component is
 * enabled.
 */
#include "game/GameRoot.h"

#include <algorithm>

#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/BrovikMusicManager.h"
#include "content/LoadingPanel.h"
#include "content/NetworkManager.h"
#include "core/IResourceMgr.h"
#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/DravoSettings.h"
#include "data/LanguageDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OutputLatency.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {
// Only the address matters: together with the root it identifies the closure registered in Awake.
// The value is not read.
const char kAudioFilesToken = 0;
}  // namespace

void GameRoot::Awake() {
    ActorRt = std::make_shared<engine::RenderTexture>("ActorRt", 512, 512, 8);
    MainCameras = engine::Camera::Main();
    if (engine::IPlatform* platform = engine::CurrentPlatform()) {
        platform->SetVSync(false);
        platform->SetTargetFrameRate(FrameRateFor(engine::SystemMemoryMB()));
    }
    // Code that reads the run time through IGameClock gets this root from here until OnDestroy
    // clears it.
    IGameClock::Current = this;
    RegisterMessage("OnAudioFilesReceived", MessageHandler::FromClosure(this, &kAudioFilesToken,
                                                                        [this](const MessageArg& text) {
                                                                            OnAudioFilesReceived(text.value_or(""));
                                                                        }));
}

// The limit itself counts as low memory: 2400 MB gives 30 frames a second, 2401 gives 60.
int GameRoot::FrameRateFor(int64_t systemMemoryMB) { return systemMemoryMB <= LowMemoryMB ? 30 : 60; }

void GameRoot::Start() {
    if (BrovikMusicManager* music = BrovikMusicManager::instance) music->SetResourceRoot(ResourceRoot);
    // No device song is chosen at launch, so the clip name comes from the catalogue until
    // OnGoToLocalMusicNotify sets one.
    m_Music.reset();
    MusicListDataMgr::Instance()->LoadJson(engine::MakeAction<&GameRoot::OnMusicListLoaded>(this));
}

// Runs once the song list is in, so the save is set up with the catalogue already loaded. The
// chain goes on in OnLangLoaded.
void GameRoot::OnMusicListLoaded() {
    PlayerDataMgr::Instance()->OnInit();
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    if (!loader) return;
    loader->LoadAsset<engine::TextAsset>(
        "Lang", engine::Action<engine::AssetRef<engine::TextAsset>>::Bind<&GameRoot::OnLangLoaded>(this), false);
}

void GameRoot::OnLangLoaded(const std::shared_ptr<engine::TextAsset>& text) {
    // A missing language asset becomes an empty text, so start-up still reaches OnInit.
    LanguageDataMgr::Instance()->OnInit(text ? text->Text() : std::string());
    OnInit();
}

void GameRoot::OnInit() {
    // The panel drives the rest of start-up through these actions: opening it starts the network
    // manager, and closing it runs OnLoadingPanelClose. The black cover has its own action, so it
    // can go before the panel closes.
    auto param = std::make_shared<LoadingPanelParam>();
    param->OpenAction = engine::Action<>::FromLambda([] {
        if (NetworkManager* net = NetworkManager::Instance()) net->OnInit();
    });
    param->CloseAction = engine::MakeAction<&GameRoot::OnLoadingPanelClose>(this);
    param->HideCoverAction = engine::Action<>::FromLambda([this] {
        if (BlackObj) BlackObj->SetActive(false);
    });
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanelByName(UIConst::LoadingPanel, param);
    if (BrovikADManager* ads = BrovikADManager::instance) {
        ads->ShowSplashView("launch");
        ads->onSplashOpen.Add(engine::MakeAction<&GameRoot::OnSplashOpen>(this));
        ads->onSplashClose.Add(engine::MakeAction<&GameRoot::OnSplashClose>(this));
    }
}

// The splash handlers reach the loading screen only through events, so neither needs a pointer to
// the panel.
void GameRoot::OnSplashOpen() {
    engine::Log::Error("===onSplashOpen===");
    EventManager::OnPauseLoadingNotify.BroadCastEvent();
}

void GameRoot::OnSplashClose() {
    engine::Log::Error("===onSplashClose===");
    EventManager::OnLoadingFinishByTimeNotify.BroadCastEvent(1);
}

void GameRoot::OnLoadingPanelClose() {
    engine::Log::Error("===LoadingPanel==Close===000==");
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    MusicListDataMgr* list = MusicListDataMgr::Instance();
    DateTime now = Tools::Now();
    // Days are compared as formatted text, so a start at 00:05 after one at 23:55 is already a new
    // day. A new day picks fresh recommendations and clears the reward song and both ad counters;
    // the same day brings the recorded songs back.
    if (PlayerDataMgr::FormatDay(now) != save->LastLoginDay()) {
        list->GetRecommendedSongs();
        save->OnChangInterRewardMusicId(0);
        save->OnChangeShowInterGetRewardNum(0);
        save->OnChangeShowInterNum(0);
    } else {
        list->GetRecordSong();
    }
    if (save->FirstLogin() || !save->IsGuide()) {
        // Until the guide is done the game starts straight into the first song.
        if (!list->AllMusicDatas().empty()) OnChangeLevel(list->AllMusicDatas().front().id);
    } else {
        // Once the free days are over, a worn skin that has not earned its unlock is swapped for
        // the default one. With unlock_num 3, a record with ad_num 2 loses the skin and one with 3
        // keeps it. A skin without a table row is left alone.
        if (save->WholeDaysSinceBegin(now) >= PlayerDataMgr::kFreeDays) {
            int used = save->CurActorId();
            const ActorTable* skin = ActorDataMgr::Instance()->GetTableById(used);
            for (const PlayerActorData& record : save->PlayerActorDatas()) {
                if (record.id == used && skin && record.ad_num < skin->unlock_num) {
                    save->OnChangeActorUse(PlayerDataMgr::DefaultActorId);
                    // Leaves the loop right after the save was changed, so the records are not
                    // walked any further.
                    break;
                }
            }
        }
        if (UIManager* ui = UIManager::Instance()) ui->OpenPanelByName(UIConst::UIMainPanel);
    }
    list->OnChangeChatMusicList();
    // A start that will not be saved says so once, where the player looks first.
    if (int text = save->SavingOffTextId()) {
        auto notice = std::make_shared<TipsPanelParam>();
        notice->TextId = text;
        notice->Seconds = kSavingOffNoticeSeconds;
        if (UIManager* ui = UIManager::Instance()) ui->OpenPanelByName(UIConst::NoAdvertisingTipsPanel, notice);
    }
    // Set last, so StartedUp turns true only after the first screen was chosen and opened.
    m_StartedUp = true;
}

void GameRoot::OnEnable() {
    // The handles are kept because OnDisable needs them to unsubscribe. A handler for a new flow
    // event belongs in this list, or it stays subscribed past the disable.
    m_Subscriptions = {
        EventManager::OnBeginGame.Subscribe(engine::MakeAction<&GameRoot::OnBeginGame>(this)),
        EventManager::OnPauseGame.Subscribe(engine::MakeAction<&GameRoot::OnPauseGame>(this)),
        EventManager::OnResumeGame.Subscribe(engine::MakeAction<&GameRoot::OnResumeGame>(this)),
        EventManager::OnEndGame.Subscribe(engine::MakeAction<&GameRoot::OnEndGame>(this)),
        EventManager::OnChangeLevel.Subscribe(engine::MakeAction<&GameRoot::OnChangeLevel>(this)),
        EventManager::OnChangeDefaultLevel.Subscribe(engine::MakeAction<&GameRoot::OnChangeDefaultLevel>(this)),
        EventManager::OnGameFail.Subscribe(engine::MakeAction<&GameRoot::OnGameFail>(this)),
        EventManager::OnGameRevive.Subscribe(engine::MakeAction<&GameRoot::OnGameRevive>(this)),
        EventManager::OnExitGame.Subscribe(engine::MakeAction<&GameRoot::OnExitGame>(this)),
        EventManager::OnGameRetryNotity.Subscribe(engine::MakeAction<&GameRoot::OnGameRetryNotity>(this)),
        EventManager::OnGoToLocalMusicNotify.Subscribe(engine::MakeAction<&GameRoot::OnGoToLocalMusicNotify>(this)),
        EventManager::OnChangeGameBeginMusicNameNotify.Subscribe(
            engine::MakeAction<&GameRoot::OnChangeGameBeginMusicNameNotify>(this))
    };
}

// Without the release, enabling the root again would subscribe the handlers a second time and each
// event would run them twice.
void GameRoot::OnDisable() {
    for (const IReleasePtr& s : m_Subscriptions) s->Release();
    m_Subscriptions.clear();
}

void GameRoot::Update() {
    // Outside a run the timer keeps its value, which OnResumeGame needs as the song position.
    if (!m_BeginGame) return;
    bool waiting = false;
    std::optional<double> heard = HeardSongTime(&waiting);
    std::optional<double> pace = heard ? engine::AudioMixer::Instance().Pace() : std::nullopt;
    // With the timer at 10.000, a frame of 0.016 s, pace 1 and a heard position of 10.026, the
    // step lands on 10.016 and is 0.010 short; 30% of that is added, giving 10.019. With nothing
    // heard the plain frame time is added, unless waiting holds the timer still.
    m_GameTimer = m_Clock.Advance(m_GameTimer, engine::Time::DeltaTime(), heard, waiting, pace);
}

// Gives nothing without a device clock, without a source for the current clip, or before any of it
// has played. Only the last case writes waiting, so the caller must start it at false.
std::optional<double> GameRoot::HeardSongTime(bool* waiting) const {
    engine::IPlatform* platform = engine::CurrentPlatform();
    if (!platform || !platform->Audio().HasClock()) return std::nullopt;
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    engine::AudioSource* source = music ? music->RunAudioSource(CurrentClipName()) : nullptr;
    if (!source) return std::nullopt;
    const double latency = platform->Audio().OutputLatencySeconds();
    // At the frame's start: the run's time stands for that instant, as the frame time runs from
    // one start to the next, however long the frame's work before this takes.
    const int64_t now = engine::Time::FrameStartNs() != 0 ? engine::Time::FrameStartNs() : engine::MonotonicNs();
    std::optional<double> played = source->PlayedTime(latency, now);
    if (!played) {
        if (waiting) *waiting = source->AwaitingFirstBuffer(now);
        return std::nullopt;
    }
    // Played 12.50 s with an offset of 200 ms counts as 12.30 s. The floor at 0 keeps the first
    // moments of a song from giving a negative time.
    return std::max(0.0, *played - DravoSettings::Instance()->AudioOffsetMs() / 1000.0);
}

void GameRoot::OnApplicationPause(bool paused) {
    // The event goes out on the return from the pause, not when it begins.
    if (!paused) EventManager::OnApplicationPauseNotity.BroadCastEvent();
}

void GameRoot::OnApplicationFocus(bool focus) {
    // Only losing focus acts. A run in progress is paused through the same event the game uses
    // elsewhere, so its other subscribers hear of it too, and the save follows. Regaining focus
    // does not resume the run here.
    if (focus) return;
    if (m_BeginGame) EventManager::OnPauseGame.BroadCastEvent();
    SaveData();
}

void GameRoot::OnApplicationQuit() { SaveData(); }

void GameRoot::SaveData() {
    if (PlayerDataMgr* save = PlayerDataMgr::Instance()) save->SaveData();
}

void GameRoot::OnAudioFilesReceived(const std::string& jsonArray) {
    // The file list is filled before the panel opens, so the panel finds it ready.
    LocalMusicDataMgr::Instance()->OnInit(jsonArray);
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanelByName(UIConst::LocalSearchPanel);
}

void GameRoot::OnDestroy() {
    // Cleared only while it still points here, so a root that registered later keeps its place,
    // and no reader is left with a dangling clock.
    if (IGameClock::Current == this) IGameClock::Current = nullptr;
    Singleton<GameRoot>::OnDestroy();
}

}  // namespace dravo
