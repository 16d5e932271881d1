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

#include "GameBootSupport.h"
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

// Writing the save belongs to SetUp and starting the game to the test body, so the save is already
// on disk when Start runs.
class ChatJourney : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        WriteSave(ReturningSave());
    }
    void Start() { BootedGameTest::Start(11); }
    // A null component counts as not tappable, so a wait can poll a widget that is not there yet.
    static bool Tappable(engine::Component* c) { return c && engine::UIDriver::IsTappable(c->GetGameObject()); }
    // The first question of the room a finger can tap.
    static dravo::ChatRoomQuestionItem* OpenQuestion(const dravo::ChatRoomPanelCtrl& ctrl) {
        // Items are tried in list order. Being active and interactable is not enough, since
        // something may still lie over the button, so the driver is asked too. A null result means
        // no question is open yet, and the waits below read it as a reason to go on.
        for (dravo::ChatRoomQuestionItem* item : ctrl.QuestionItemList)
            if (item->GetGameObject()->ActiveInHierarchy() && item->Interactable() && Tappable(item->m_Btn)) return item;
        return nullptr;
    }

};

}  // namespace

TEST_F(ChatJourney, TheToastOpensASingersRoomFiveQuestionsAreAnsweredAndTheOfferedSongIsPlayedToItsSettlement) {
    Start();
    // The instance is tested before StartedUp is called, because the polling may begin before the
    // root exists.
    ASSERT_TRUE(RunUntil([] { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }, 60 * 30));
    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); }, 60 * 5));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::ChatNotificationPanel>() != nullptr; }, 60)) << "the home screen brings the chat toast";
    auto toast = Open<dravo::ChatNotificationPanel>();
    // Copied out of the toast, which has to be gone after the tap. The name is needed again for
    // the room and for the song.
    const std::string singer = toast->m_ChatMusicData.singer;
    auto* card = toast->GetCtrl<dravo::ChatNotificationPanelCtrl>()->ChatBtn;
    // An open panel may still be moving into place, so the card itself must be reachable before it
    // is tapped.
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
        // The predicate also stores the question it found. Waiting for the driver to be idle keeps
        // this tap from overlapping the previous one.
        ASSERT_TRUE(RunUntil([&] { return (question = OpenQuestion(*ctrl)) != nullptr && !driver.Busy(); }, 60)) << "exchange " << exchange;
        // Counted before the tap, so both the question and its answer are new: a room holding 1
        // greeting goes to 3 messages, then 5, and so on.
        const size_t messages = ctrl->ChatScroll->m_Data.size();
        ASSERT_TRUE(driver.Tap(question->m_Btn->GetGameObject()));
        ASSERT_TRUE(RunUntil([&] { return ctrl->ChatScroll->m_Data.size() == messages + 2; }, 60)) << "the question and its answer, exchange " << exchange;
        // Both sides are booleans, so the play button must be out of reach after each earlier
        // exchange and within reach after the last.
        EXPECT_EQ(Tappable(ctrl->PlayBtn), exchange + 1 == dravo::ChatRoomPanel::kExchanges) << "exchange " << exchange;
    }
    ASSERT_TRUE(RunUntil([&] { return Tappable(ctrl->PlayBtn) && !driver.Busy(); }, 30)) << "the singer offers a song";

    // Stays 0 unless a level change is announced. The subscription comes before the tap so that
    // the announcement cannot be missed.
    int started = 0;
    auto level = dravo::EventManager::OnChangeLevel.Subscribe(engine::Action<int>::FromLambda([&](int id) { started = id; }));
    ASSERT_TRUE(driver.Tap(ctrl->PlayBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::MusicLoadPanel>() != nullptr; }, 60 * 5));
    // From here a later level change can no longer overwrite the id, which is compared again at
    // the settlement.
    level->Release();
    const dravo::MusicData* song = dravo::MusicListDataMgr::Instance()->GetMusicDataById(started);
    ASSERT_TRUE(song) << started;
    // The singer came from the toast and is not fixed by the test, so the song is checked by its
    // singer and not by a known id.
    EXPECT_EQ(song->singer, singer) << "the song is the singer's own";
    EXPECT_FALSE(Open<dravo::ChatRoomPanel>());
    EXPECT_FALSE(dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"));

    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60)) << "the song loads";
    // The test sends no input during the run. This component plays it, and is added once the
    // playing panel is open.
    auto* player = engine::GameObject::Create("Player")->AddComponent<dravo::AutoPlayer>();
    int jumps = 0;
    auto counting = dravo::EventManager::OnJump.Subscribe(
        engine::Action<dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool>::FromLambda(
            [&](dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool) { ++jumps; }));
    // Kept in a variable so that the subscription is released before an assertion can leave the
    // test; its lambda refers to the local counter.
    const bool settled = RunUntil([] { return Open<dravo::SettlementPanel>() != nullptr; }, 60 * 60 * 6);
    counting->Release();
    ASSERT_TRUE(settled) << "the run reaches its settlement; stage " << static_cast<int>(player->CurrentStage());
    EXPECT_EQ(Open<dravo::SettlementPanel>()->CurMusicId(), started);
    // The panel being open does not tell how the run ended, so that is checked separately.
    EXPECT_EQ(Open<dravo::SettlementPanel>()->HowTheRunEnded(), dravo::SettlementPanel::RunEnd::Complete);
    EXPECT_GT(jumps, 50) << "the song's road was played";
}
