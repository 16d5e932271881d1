#pragma once
// The in-game panel over its real template, with a song of ten score records (stars on the third,
// sixth and ninth), a mediation host that can be told whether a rewarded advert is ready, an
// analytics host that records every event, long sound clips so every play is still sounding when
// counted, and a listener that records the game-flow events the panel raises.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../content/LoadingScreensSupport.h"
#include "audio/EffectsAudioMgr.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/input/Input.h"
#include "engine/ui/UIDriver.h"
#include "game/PlayingPanel.h"

namespace playingtest {

// Answers the rewarded-advert question as told; records everything like the loading screens' host.
struct AdHost : loadingtest::Mediation {
    bool rewardReady = false;
    std::weak_ptr<AdHost> me;
    engine::HostValue Call(const std::string& method, const engine::HostArgs& a) override {
        if (method == "getInstance") return std::shared_ptr<engine::HostObject>(me.lock());
        calls.push_back(method);
        args.push_back(a);
        if (method == "BrovikIsRewardADReady") return rewardReady;
        return {};
    }
    // The bool argument of the last call of method.
    std::optional<bool> LastBool(const std::string& method) const {
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i] == method && !args[i].empty()) return engine::AsBool(args[i][0]);
        return std::nullopt;
    }
    // The text argument of the last call of method, or "" when there was none.
    std::string LastText(const std::string& method) const {
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i] == method && !args[i].empty()) return engine::AsString(args[i][0]);
        return "";
    }
};

struct Analytics : engine::HostObject {
    struct Event {
        std::string name;
        std::string params;  // compact JSON, or "" for none
    };
    std::vector<Event> events;
    std::weak_ptr<Analytics> self;
    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
        if (method == "BrovikLogFirebaseEvent")
            events.push_back({engine::AsString(args[0]), engine::IsNull(args[1]) ? "" : engine::AsString(args[1])});
        return {};
    }
    // The parameters of every event of that name, in the order sent.
    std::vector<std::string> ParamsOf(const std::string& name) const {
        std::vector<std::string> params;
        for (const auto& e : events)
            if (e.name == name) params.push_back(e.params);
        return params;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const auto& e : events) n.push_back(e.name);
        return n;
    }
};

// The game-flow events, in the order they were heard.
struct Flow {
    std::vector<std::string> heard;
    std::vector<int> revives;
    void Begin() { heard.push_back("Begin"); }
    void Resume() { heard.push_back("Resume"); }
    void Pause() { heard.push_back("Pause"); }
    void End() { heard.push_back("End"); }
    void Exit() { heard.push_back("Exit"); }
    void Retry() { heard.push_back("Retry"); }
    void Revive(int id) {
        heard.push_back("Revive");
        revives.push_back(id);
    }
    void Listen() {
        using dravo::EventManager;
        EventManager::OnBeginGame.AddEventHandler(engine::MakeAction<&Flow::Begin>(this));
        EventManager::OnResumeGame.AddEventHandler(engine::MakeAction<&Flow::Resume>(this));
        EventManager::OnPauseGame.AddEventHandler(engine::MakeAction<&Flow::Pause>(this));
        EventManager::OnEndGame.AddEventHandler(engine::MakeAction<&Flow::End>(this));
        EventManager::OnExitGame.AddEventHandler(engine::MakeAction<&Flow::Exit>(this));
        EventManager::OnGameRetryNotity.AddEventHandler(engine::MakeAction<&Flow::Retry>(this));
        EventManager::OnGameRevive.AddEventHandler(engine::MakeAction<&Flow::Revive>(this));
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }
};

class PlayingPanelTest : public loadingtest::PanelScreenTest {
protected:
    static constexpr int kSongId = 7;
    static constexpr int kRecords = 10;

    void SetUp() override {
        PanelScreenTest::SetUp();
        ads = std::make_shared<AdHost>();
        ads->me = ads;
        mediation = ads;
        engine::Host::RegisterClass(dravo::BrovikADManager::HostClassName, ads);
        // The bridge made by the base found the base's host; it talks to ours instead.
        if (dravo::BrovikADManager* bridge = dravo::BrovikADManager::instance) bridge->AndroidAdsManager = ads;
        analytics = std::make_shared<Analytics>();
        analytics->self = analytics;
        engine::Host::RegisterClass("com.kelmar.brovik.BrovikFirebaseManager", analytics);

        for (const char* name : {"sound3", "sound9"})
            engine::AssetLoader::Instance().Register(
                engine::AssetKind::AudioClip, name,
                std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(60000, 0.1f)));

        dravo::MusicListDataMgr::Instance()->OnInit(
            R"([{"id":7,"name":"Neon Rain","singer":"Mara Vell","hp":3},{"id":8,"name":"Quiet","singer":"Oko","hp":1}])");
        std::string scores = "[";
        for (int k = 0; k < kRecords; ++k) {
            if (k) scores += ",";
            scores += R"({"id":)" + std::to_string(k) + R"(,"t":1,"st":)" + std::to_string(500 * k) +
                      R"(,"et":0,"p":256,"i":)" + (k == 2 || k == 5 || k == 8 ? "2" : "0") + "}";
        }
        dravo::MusicListDataMgr::Instance()->OnGetScoreById(scores + "]");
        dravo::PlayerData& save = dravo::PlayerDataMgr::Instance()->GetPlayerData();
        save.guide = 1;
        save.curActorId = 10001;
        flow.Listen();
    }

    std::shared_ptr<dravo::PlayingPanel> OpenSong(int id = kSongId, int hp = 3, const std::string& name = "Neon Rain") {
        dravo::MusicData song;
        song.id = id;
        song.name = name;
        song.hp = hp;
        auto panel = Open<dravo::PlayingPanel>(std::make_shared<dravo::PlayingPanelParam>(song));
        ctrl = panel->GetCtrl<dravo::PlayingPanelCtrl>();
        return panel;
    }
    // Frames as the main loop runs them: finished touches are cleared first.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            PanelScreenTest::Step();
        }
    }
    static void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * kFps))); }
    template <typename T>
    std::shared_ptr<T> Open(dravo::UIOpenParameterPtr param = nullptr) {
        auto panel = mgr->OpenPanel<T>(std::move(param));
        for (int i = 0; i < 10 && !mgr->IsOpen(panel.get()); ++i) Step();
        return panel;
    }
    // A tap as a finger makes it; the click lands two frames later.
    bool Tap(engine::Component* c) {
        if (!c || !engine::UIDriver::IsTappable(c->GetGameObject())) return false;
        bool queued = driver.Tap(c->GetGameObject());
        Step(3);
        return queued;
    }
    static bool Shown(const engine::Component* c) { return c && c->GetTransform().LocalScale().x > 0.5f; }
    static dravo::GameDataMgr* Data() { return dravo::GameDataMgr::Instance(); }
    int SoundsPlaying() const { return static_cast<int>(dravo::EffectsAudioMgr::Instance()->PlayingCount()); }

    std::shared_ptr<AdHost> ads;
    std::shared_ptr<Analytics> analytics;
    Flow flow;
    engine::UIDriver driver;
    dravo::PlayingPanelCtrl* ctrl = nullptr;
};

}  // namespace playingtest
