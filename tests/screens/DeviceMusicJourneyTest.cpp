// A returning player's journey to a song of their own, in the game as it runs headless: the song
// list's device-music row is tapped, the desktop host walks the music folder, the device-music screen
// lists the file, its play button is tapped, and the run is played to its settlement.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameBootSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "content/MusicLoadPanel.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/assets/Template.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "core/events/EventManager.h"
#include "game/AutoPlayer.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/PlayingPanel.h"
#include "game/SettlementPanel.h"
#include "screens/LocalMusicItem.h"
#include "screens/LocalMusicSearchPanel.h"
#include "screens/LocalSearchPanel.h"
#include "screens/OpenLocalPanelItem.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

class DeviceMusicJourney : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        WriteSave(ReturningSave());
    }
    void Start() { BootedGameTest::Start(7); }
    // The device-music row of the home screen's song list, brought into view as a player would:
    // the back-to-top button when the list shows a later song, then the row itself.
    dravo::OpenLocalPanelItem* EntryRow(engine::UIDriver& driver) {
        for (int tries = 0; tries < 4; ++tries) {
            if (engine::GameObject* row = engine::UIDriver::Find("OpenLocalPanelItem"))
                if (auto* entry = row->GetComponent<dravo::OpenLocalPanelItem>();
                    entry && entry->m_OpenBtn && engine::UIDriver::IsTappable(entry->m_OpenBtn->GetGameObject()))
                    return entry;
            if (engine::GameObject* top = engine::UIDriver::Find("TopBtn"); top && engine::UIDriver::IsTappable(top))
                driver.Tap(top);
            RunUntil([&] { return !driver.Busy(); }, 60);
            m_Loop->Step();
        }
        return nullptr;
    }

};

}  // namespace

TEST_F(DeviceMusicJourney, AFileFromTheMusicFolderIsListedTappedAndPlayedToItsSettlement) {
    // The shortest demo song under a name with points: it is listed and played as "Circuit".
    const fs::path song = fs::path(DRAVO_GENERATED_DIR) / "catalog" / "audio" / "1004.ogg";
    ASSERT_TRUE(fs::exists(song)) << song;
    fs::copy_file(song, m_Root / "music" / "Circuit.Breaker.ogg");
    Start();
    ASSERT_TRUE(RunUntil([] { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }, 60 * 30));

    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); }, 60 * 5))
        << "a returning player starts on the home screen";
    engine::UIDriver driver;
    dravo::OpenLocalPanelItem* entry = EntryRow(driver);
    ASSERT_NE(entry, nullptr) << "the song list shows its device-music row";
    ASSERT_TRUE(driver.Tap(entry->m_OpenBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::LocalSearchPanel>() != nullptr; }, 60 * 20))
        << "the fetch answers and the game root opens the device-music screen";
    m_Loop->Step();

    auto* ctrl = Open<dravo::LocalSearchPanel>()->GetCtrl<dravo::LocalSearchPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    const auto& cells = ctrl->LocalMusicSearchPanel->m_SearchScroller->ActiveCells();
    ASSERT_EQ(cells.size(), 1u);
    auto* item = cells.front()->GetGameObject()->GetComponent<dravo::LocalMusicItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_NameText->m_Text->GetText(), "Circuit");
    EXPECT_EQ(item->m_AudioFile.path, (m_Root / "music" / "Circuit.Breaker.ogg").string());
    ASSERT_TRUE(engine::UIDriver::IsTappable(item->m_PlayBtn->GetGameObject()));
    ASSERT_TRUE(driver.Tap(item->m_PlayBtn->GetGameObject()));

    ASSERT_TRUE(RunUntil([] { return Open<dravo::MusicLoadPanel>() != nullptr; }, 60 * 5));
    EXPECT_EQ(Open<dravo::LocalSearchPanel>(), nullptr) << "choosing a file closes the screen";
    EXPECT_FALSE(dravo::UIManager::Instance()->IsOpenByName("UIMainPanel")) << "and the home screen";
    EXPECT_EQ(dravo::GameRoot::Instance()->m_CurMusicName, "Circuit");
    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60)) << "the device song loads";
    // From the ready screen on, a player who taps start and steers.
    auto* player = engine::GameObject::Create("Player")->AddComponent<dravo::AutoPlayer>();
    int jumps = 0;
    auto counting = dravo::EventManager::OnJump.Subscribe(
        engine::Action<dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool>::FromLambda(
            [&](dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool) { ++jumps; }));
    const bool settled = RunUntil([] { return Open<dravo::SettlementPanel>() != nullptr; }, 60 * 60 * 4);
    counting->Release();
    ASSERT_TRUE(settled) << "the run reaches its settlement; stage " << static_cast<int>(player->CurrentStage())
                         << ", clock " << dravo::GameRoot::Instance()->GameTimer();
    EXPECT_GT(jumps, 50) << "the road was built from the file's beats and played";
    auto settlement = Open<dravo::SettlementPanel>();
    EXPECT_TRUE(settlement->IsDeviceRun());
    auto* shown = settlement->GetCtrl<dravo::SettlementPanelCtrl>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->MusicName->m_Text->GetText(), "Circuit");
}

// A file that does not decode: the loading screen says so, then the player is back on the
// device-music list (over the home screen) to choose another, not on the home screen alone.
TEST_F(DeviceMusicJourney, AFileThatDoesNotDecodeLeadsBackToTheDeviceMusicList) {
    // Nine channels: the folder walk lists it (its header reads), the game's decoder refuses it.
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 9;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* wav = sf_open((m_Root / "music" / "Nine.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(wav, nullptr);
    std::vector<short> second(22050 * 9, 1000);
    for (int k = 0; k < 40; ++k) sf_writef_short(wav, second.data(), 22050);  // long enough to be listed
    sf_close(wav);
    Start();
    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance() && dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); },
                         60 * 30));
    engine::UIDriver driver;
    dravo::OpenLocalPanelItem* entry = EntryRow(driver);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(driver.Tap(entry->m_OpenBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::LocalSearchPanel>() != nullptr; }, 60 * 20));
    m_Loop->Step();
    auto cellsOf = [] {
        auto* ctrl = Open<dravo::LocalSearchPanel>()->GetCtrl<dravo::LocalSearchPanelCtrl>();
        return ctrl->LocalMusicSearchPanel->m_SearchScroller->ActiveCells();
    };
    ASSERT_EQ(cellsOf().size(), 1u);
    auto* item = cellsOf().front()->GetGameObject()->GetComponent<dravo::LocalMusicItem>();
    ASSERT_TRUE(driver.Tap(item->m_PlayBtn->GetGameObject()));

    ASSERT_TRUE(RunUntil([] { return Open<dravo::MusicLoadPanel>() && Open<dravo::MusicLoadPanel>()->ShowsLoadFailure(); },
                         60 * 10))
        << "the loading screen shows the notice";
    ASSERT_TRUE(RunUntil([] { return Open<dravo::MusicLoadPanel>() == nullptr; },
                         60 * static_cast<int>(dravo::MusicLoadPanel::kLoadFailedNoticeSeconds + 2)));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::LocalSearchPanel>() != nullptr; }, 60 * 5))
        << "back on the device-music list";
    RunUntil([&] { return !driver.Busy(); }, 60 * 2);
    m_Loop->Step();
    EXPECT_TRUE(dravo::UIManager::Instance()->IsOpenByName("UIMainPanel")) << "over the home screen";
    ASSERT_EQ(cellsOf().size(), 1u) << "the list still shows the files";
    item = cellsOf().front()->GetGameObject()->GetComponent<dravo::LocalMusicItem>();
    EXPECT_TRUE(engine::UIDriver::IsTappable(item->m_PlayBtn->GetGameObject())) << "the list is on top";

    // Closing the list leaves the player on the home screen.
    auto* ctrl = Open<dravo::LocalSearchPanel>()->GetCtrl<dravo::LocalSearchPanelCtrl>();
    ASSERT_TRUE(driver.Tap(ctrl->CloseBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::LocalSearchPanel>() == nullptr; }, 60 * 5));
    EXPECT_TRUE(dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"));
}
