// A returning player's chat, in the game as it runs headless: the home screen's chat toast is tapped,
// the singer's room opens, five questions are asked and answered, and the song the singer offers is
// played to its settlement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "content/MusicLoadPanel.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/AutoPlayer.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/PlayingPanel.h"
#include "game/SettlementPanel.h"
#include "screens/ChatNotificationPanel.h"
#include "screens/ChatNotificationPanelCtrl.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomPanel.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "screens/ChatRoomQuestionItem.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

class ChatJourney : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        m_Root = fs::temp_directory_path() / ("dravo_chat_journey_" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "data");
        // A returning player: the guide is done, so the game starts on the home screen.
        std::ofstream(m_Root / "data" / "DravoGame.json") << R"({"firstLogin":1,"guide":1,"totalGameCounts":3,"curActorId":10001,"actorIdArray":[10001],)"
                                                           R"("actorDatas":[{"id":10001,"used":true,"ad_num":0}],"Lang":"EN"})";
    }
    void TearDown() override {
        if (m_Booted) app::ShutdownGame();
        engine::Text::SetMeasurer(nullptr);
        engine::SetCurrentPlatform(nullptr);
        if (m_Platform) m_Platform->Shutdown();
        fs::remove_all(m_Root);
        WorldTest::TearDown();
    }
    void Start() {
        app::Options opt;
        opt.headless = true;
        opt.seed = 11;
        opt.dataDir = (m_Root / "data").string();
        app::BootGame(opt, {DRAVO_GENERATED_DIR, DRAVO_TEST_ASSETS});
        m_Booted = true;
        engine::Log::SetConsoleEnabled(std::getenv("DRAVO_TEST_LOG") != nullptr);
        m_Platform = engine::CreateHeadlessPlatform();
        engine::PlatformOptions po;
        po.fps = 60;
        ASSERT_TRUE(m_Platform->Init(po));
        engine::SetCurrentPlatform(m_Platform.get());
        if (m_Platform->Audio().Open(44100, 2)) engine::AudioMixer::Instance().Connect(m_Platform->Audio());
        dravo::BuildMainScene();
        m_Loop = std::make_unique<engine::MainLoop>(*m_Platform);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!m_Loop->Step()) return false;
        }
        return done();
    }
    template <typename T>
    static std::shared_ptr<T> Open() {
        dravo::UIManager* ui = dravo::UIManager::Instance();
        return ui ? ui->GetOpenPanel<T>() : nullptr;
    }
    static bool Tappable(engine::Component* c) { return c && engine::UIDriver::IsTappable(c->GetGameObject()); }
    // The first question of the room a finger can tap.
    static dravo::ChatRoomQuestionItem* OpenQuestion(const dravo::ChatRoomPanelCtrl& ctrl) {
        for (dravo::ChatRoomQuestionItem* item : ctrl.QuestionItemList)
            if (item->GetGameObject()->ActiveInHierarchy() && item->Interactable() && Tappable(item->m_Btn)) return item;
        return nullptr;
    }

    fs::path m_Root;
    bool m_Booted = false;
    std::unique_ptr<engine::IPlatform> m_Platform;
    std::unique_ptr<engine::MainLoop> m_Loop;
};

}  // namespace

TEST_F(ChatJourney, TheToastOpensASingersRoomFiveQuestionsAreAnsweredAndTheOfferedSongIsPlayedToItsSettlement) {
    Start();
    ASSERT_TRUE(RunUntil([] { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }, 60 * 30));
    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); }, 60 * 5));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::ChatNotificationPanel>() != nullptr; }, 60)) << "the home screen brings the chat toast";
    auto toast = Open<dravo::ChatNotificationPanel>();
    const std::string singer = toast->m_ChatMusicData.singer;
    auto* card = toast->GetCtrl<dravo::ChatNotificationPanelCtrl>()->ChatBtn;
    ASSERT_TRUE(RunUntil([&] { return Tappable(card); }, 30));
    engine::UIDriver driver;
    ASSERT_TRUE(driver.Tap(card->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::ChatRoomPanel>() != nullptr; }, 60 * 2)) << "the tap opens the singer's room";
    auto room = Open<dravo::ChatRoomPanel>();
    EXPECT_EQ(room->Singer().singer, singer);
    EXPECT_FALSE(Open<dravo::ChatNotificationPanel>());
    auto* ctrl = room->Ctrl();
    ASSERT_TRUE(ctrl);

    for (int exchange = 0; exchange < dravo::ChatRoomPanel::kExchanges; ++exchange) {
        dravo::ChatRoomQuestionItem* question = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (question = OpenQuestion(*ctrl)) != nullptr && !driver.Busy(); }, 60)) << "exchange " << exchange;
        const size_t messages = ctrl->ChatScroll->m_Data.size();
        ASSERT_TRUE(driver.Tap(question->m_Btn->GetGameObject()));
        ASSERT_TRUE(RunUntil([&] { return ctrl->ChatScroll->m_Data.size() == messages + 2; }, 60)) << "the question and its answer, exchange " << exchange;
        EXPECT_EQ(Tappable(ctrl->PlayBtn), exchange + 1 == dravo::ChatRoomPanel::kExchanges) << "exchange " << exchange;
    }
    ASSERT_TRUE(RunUntil([&] { return Tappable(ctrl->PlayBtn) && !driver.Busy(); }, 30)) << "the singer offers a song";

    int started = 0;
    auto level = dravo::EventManager::OnChangeLevel.Subscribe(engine::Action<int>::FromLambda([&](int id) { started = id; }));
    ASSERT_TRUE(driver.Tap(ctrl->PlayBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::MusicLoadPanel>() != nullptr; }, 60 * 5));
    level->Release();
    const dravo::MusicData* song = dravo::MusicListDataMgr::Instance()->GetMusicDataById(started);
    ASSERT_TRUE(song) << started;
    EXPECT_EQ(song->singer, singer) << "the song is the singer's own";
    EXPECT_FALSE(Open<dravo::ChatRoomPanel>());
    EXPECT_FALSE(dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"));

    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60)) << "the song loads";
    auto* player = engine::GameObject::Create("Player")->AddComponent<dravo::AutoPlayer>();
    int jumps = 0;
    auto counting = dravo::EventManager::OnJump.Subscribe(
        engine::Action<dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool>::FromLambda(
            [&](dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool) { ++jumps; }));
    const bool settled = RunUntil([] { return Open<dravo::SettlementPanel>() != nullptr; }, 60 * 60 * 6);
    counting->Release();
    ASSERT_TRUE(settled) << "the run reaches its settlement; stage " << static_cast<int>(player->CurrentStage());
    EXPECT_EQ(Open<dravo::SettlementPanel>()->CurMusicId(), started);
    EXPECT_EQ(Open<dravo::SettlementPanel>()->HowTheRunEnded(), dravo::SettlementPanel::RunEnd::Complete);
    EXPECT_GT(jumps, 50) << "the song's road was played";
}
