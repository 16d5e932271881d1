#pragma once
// The chat screens over their real templates and the game's chat and language tables, on top of the
// main panel's fixture (a catalogue of eight songs by seven singers; 105 and 106 locked). The toast
// hooks are the chat screens' own; the two chat sounds are short clips so their plays can be seen.
#include <fstream>
#include <sstream>
#include <string>

#include "MainPanelSupport.h"
#include "core/TimeMgr.h"
#include "data/LanguageDataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/assets/AssetLoader.h"
#include "game/SettlementPanel.h"
#include "screens/ChatNotificationPanel.h"
#include "screens/ChatNotificationPanelCtrl.h"
#include "screens/ChatPanel.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomPanel.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "screens/ChatRoomQuestionItem.h"
#include "screens/ChatSingerItem.h"
#include "screens/ChatTypes.h"

namespace screentest {

inline std::string ReadAsset(const std::string& rel) {
    std::ifstream in(std::string(DRAVO_TEST_ASSETS) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ChatTest : public MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        using namespace dravo;
        RegisterChatPanels();
        LanguageDataMgr::Instance()->OnInit(ReadAsset("tables/Lang.json"));
        ChatDataMgr::Instance()->OnInitChatGreetingData(ReadAsset("tables/chat_greeting_table.json"));
        ChatDataMgr::Instance()->OnInitChatConversationData(ReadAsset("tables/chat_conversation_table.json"));
        PlayerDataMgr::Instance()->GetPlayerData().Lang = "EN";
        MusicListDataMgr::Instance()->OnChangeChatMusicList();
        for (const char* name : {"send_messnger", "Receive_messenger"})
            EffectsAudioMgr::Instance()->PreAudioClipToMgr(
                std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(500, 0.1f)));
    }
    void TearDown() override {
        dravo::SettlementPanel::OpenChatNotificationPanel = nullptr;
        MainPanelTest::TearDown();
    }

    static bool SoundPlaying(const std::string& name) {
        for (const auto& c : dravo::EffectsAudioMgr::Instance()->GetGameObject()->Components())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()); s && s->IsPlaying() && s->Clip() && s->Clip()->Name() == name)
                return true;
        return false;
    }
    std::shared_ptr<dravo::ChatNotificationPanel> Toast() const { return mgr->GetOpenPanel<dravo::ChatNotificationPanel>(); }
    std::shared_ptr<dravo::ChatRoomPanel> Room() const { return mgr->GetOpenPanel<dravo::ChatRoomPanel>(); }
    // A room with the singer of a catalogue song, after a new greeting, as the chat page opens one.
    std::shared_ptr<dravo::ChatRoomPanel> OpenRoom(int songId) {
        dravo::ChatDataMgr::Instance()->OnGetRandomGreetStr();
        auto room = Open<dravo::ChatRoomPanel>(
            std::make_shared<dravo::ChatRoomPanelParam>(*dravo::MusicListDataMgr::Instance()->GetMusicDataById(songId)));
        Step(2);
        return room;
    }
    static std::vector<dravo::ChatRoomQuestionItem*> Offered(const dravo::ChatRoomPanel& room) {
        std::vector<dravo::ChatRoomQuestionItem*> out;
        for (auto* item : room.Ctrl()->QuestionItemList)
            if (item->GetGameObject()->ActiveInHierarchy()) out.push_back(item);
        return out;
    }
    // Asks the first open question and waits for its answer.
    void AskAndWait(dravo::ChatRoomPanel& room) {
        for (auto* item : Offered(room))
            if (item->Interactable()) {
                ASSERT_TRUE(Tap(item->m_Btn));
                Run(0.7f);
                return;
            }
        FAIL() << "no question open";
    }
};

}  // namespace screentest
