#pragma once
// The main panel over its real templates, with a small catalogue (ids 101 to 108: two hot songs,
// all three difficulties, one singer whose name holds a song's word), a save whose guide is done,
// preview clips already held by the music player so a preview starts at once, and recorders for the
// events the screens send.
#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "../ProcessSupport.h"
#include "../game/PlayingPanelSupport.h"
#include "content/BrovikMusicManager.h"
#include "engine/media/MediaFetcher.h"
#include "host/desktop/DesktopHost.h"
#include "audio/MusicAudioMgr.h"
#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RecyclingListView.h"
#include "screens/MusicListPanel.h"
#include "screens/MusicListPanelTopItem.h"
#include "screens/SearchPanel.h"
#include "screens/SongCell.h"
#include "screens/StoreTypes.h"
#include "screens/UIMainPanel.h"
#include "screens/UIMainPanelCtrl.h"
#include "ui/ButtonTransition.h"
#include "ui/ListCellTemplate.h"

namespace screentest {

class MainPanelTest : public playingtest::PlayingPanelTest {
protected:
    void SetUp() override {
        PlayingPanelTest::SetUp();
        using namespace dravo;
        MusicListDataMgr::Instance()->OnInit(Catalogue());
        PlayerData& save = PlayerDataMgr::Instance()->GetPlayerData();
        save.guide = 1;
        save.curMusicId = 101;
        save.dailyRecommendedMusicId = 103;
        save.openSound = 1;
        save.musicDatas.clear();
        for (int id = 101; id <= 108; ++id) {
            PlayerMusicData r;
            r.id = id;
            r.lockState = (id == 105 || id == 106) ? 0 : 1;
            r.musicStarLevel = id == 102 ? 2 : 0;
            save.musicDatas.push_back(r);
        }
        ServeAudio();
        // The store page is built in; the settings page is not registered here, so it stays out.
        RegisterStoreTypes();
        UIMainPanel::OpenChatNotificationPanel = engine::Action<>::FromClosure(this, &chatNotifications, [this] { ++chatNotifications; });
        EventManager::OnChangeLevel.AddEventHandler(
            engine::Action<int>::FromClosure(this, &levels, [this](int id) { levels.push_back(id); }));
    }
    void TearDown() override {
        dravo::UIMainPanel::OpenChatNotificationPanel = {};
        PlayingPanelTest::TearDown();
        host::UnregisterDesktopHost();
        engine::MediaFetcher::Instance().SetDeliverNextFrame(false);
        std::filesystem::remove_all(audioRoot);
    }

    static std::string Catalogue() {
        return R"([
          {"id":101,"level":1,"name":"Neon Rain","singer":"Mara Vell","hard":0,"tag":1,"hp":3},
          {"id":102,"level":2,"name":"Paper Lanterns","singer":"Tobin Marsh","hard":1,"hp":3},
          {"id":103,"level":3,"name":"Pixel Quest","singer":"Pixel Moth","hard":2,"hp":3},
          {"id":104,"level":4,"name":"Rainmaker","singer":"Oko","hard":0,"tag":1,"hp":3},
          {"id":105,"level":5,"name":"Quiet Hours","singer":"Rain Child","hard":1,"hp":3},
          {"id":106,"level":6,"name":"Open Road","singer":"Sunfield","hard":2,"hp":3},
          {"id":107,"level":7,"name":"Island Time","singer":"Tobin Marsh","hard":0,"hp":3},
          {"id":108,"level":8,"name":"Circuit","singer":"Orrin Vale","hard":1,"hp":3}])";
    }
    // The desktop host's music service over a folder with a minute of audio for every song, so a
    // preview is fetched and decoded as in the game; the fixture's advert and analytics hosts stay.
    void ServeAudio() {
        namespace fs = std::filesystem;
        audioRoot = fs::temp_directory_path() / ("dravo_home_" + std::to_string(getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(audioRoot);
        fs::create_directories(audioRoot / "audio");
        for (int id = 101; id <= 108; ++id)
            WriteWavFile(audioRoot / "audio" / (std::to_string(id) + ".ogg"), std::vector<float>(8000 * 60, 0.05f), 8000);
        host::DesktopHostConfig cfg;
        cfg.catalogDir = audioRoot.string();
        cfg.dataDir = audioRoot.string();
        host::RegisterDesktopHost(cfg);
        engine::Host::RegisterClass(dravo::BrovikADManager::HostClassName, ads);
        if (dravo::BrovikADManager* bridge = dravo::BrovikADManager::instance) bridge->AndroidAdsManager = ads;
        engine::Host::RegisterClass("com.kelmar.brovik.BrovikFirebaseManager", analytics);
        dravo::BrovikMusicManager::instance = nullptr;
        engine::GameObject::Create(cfg.musicManagerObject)->AddComponent<dravo::BrovikMusicManager>();
        engine::MediaFetcher::Instance().SetDeliverNextFrame(true);
    }
    // Frames until the previews asked for have arrived.
    void Settle() { Step(6); }
    static bool PreviewSounding(int id) {
        const engine::AudioSource* s = dravo::MusicAudioMgr::Instance()->GetAudioSourceById(id, true);
        return s && s->IsPlaying();
    }

    std::shared_ptr<dravo::UIMainPanel> OpenHome(dravo::UIOpenParameterPtr param = nullptr) {
        auto panel = Open<dravo::UIMainPanel>(std::move(param));
        main = panel->Ctrl();
        Settle();
        return panel;
    }
    dravo::MusicListPanel* List() const { return dravo::FindCellPart<dravo::MusicListPanel>(main->MusicListPanel); }
    dravo::SearchPanel* Search() const { return dravo::FindCellPart<dravo::SearchPanel>(main->SearchPanel); }
    // The visible song cell of a song in a list, or null.
    static dravo::SongCell* CellOf(engine::RecyclingListView* list, int id) {
        if (!list) return nullptr;
        for (engine::ListCell* cell : list->ActiveCells())
            if (auto* song = dravo::FindCellPart<dravo::SongCell>(cell->GetGameObject()); song && song->MusicId() == id)
                return song;
        return nullptr;
    }
    static bool Active(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    static bool Selected(const dravo::ButtonTransition* t) { return t && t->IsSelected; }

    std::filesystem::path audioRoot;
    dravo::UIMainPanelCtrl* main = nullptr;
    int chatNotifications = 0;
    std::vector<int> levels;
};

}  // namespace screentest
