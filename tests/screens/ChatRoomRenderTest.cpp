// The chat room drawn offscreen on a portrait window with real fonts: the singer's greeting and
// answer in bubbles on the left, the player's question on the right, each bubble drawn exactly as
// tall as the height measured for its row, and the questions offered below.
#include <string>

#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "screens/ChatRoomQuestionItem.h"
#include "screens/ChatTypes.h"
#include "screens/LabelRenderSupport.h"

namespace {

// The 4 is 5 less half of 2: a rectangle made 2 taller about its centre starts 1 higher.
constexpr float kListTop = 230 + 4;  // the header, then the list's rectangle 5 down and 2 taller
const engine::Color kSingerBubble{0.22f, 0.19f, 0.44f, 1};
const engine::Color kPlayerBubble{0.13f, 0.55f, 0.78f, 1};

// Each channel may differ by just under 0.06, about 15 steps of 255, and alpha is ignored. The two
// bubble colours lie 0.36 apart in green, so no pixel can match both.
bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
}

class ChatRoomRenderTest : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        // Without a platform the set-up stops here, before anything is loaded.
        if (!platform) return;
        dravo::RegisterChatTypes();
        dravo::PlayerDataMgr::Instance()->GetPlayerData().Lang = "EN";
        auto& loader = engine::AssetLoader::Instance();
        auto greetings = loader.LoadSync<engine::TextAsset>("chat_greeting_table");
        auto talks = loader.LoadSync<engine::TextAsset>("chat_conversation_table");
        ASSERT_TRUE(greetings && talks);
        dravo::ChatDataMgr::Instance()->OnInitChatGreetingData(greetings->Text());
        dravo::ChatDataMgr::Instance()->OnInitChatConversationData(talks->Text());
    }
};

}  // namespace

// The panel is built straight from its template, without the manager opening it, so the test fills
// the questions and sends the messages itself.
TEST_F(ChatRoomRenderTest, BubblesAreDrawnBesideTheirSpeakersAsTallAsTheirMeasuredRows) {
    dravo::ChatDataMgr* chat = dravo::ChatDataMgr::Instance();
    // The greeting is picked before the build, because it has to be the first of the three
    // messages counted below.
    chat->OnGetRandomGreetStr();
    auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("ChatRoomPanel");
    ASSERT_TRUE(source);
    engine::GameObject* root = source->Build(nullptr, "ChatRoomPanel");
    root->GetComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    Frames(2);
    auto* ctrl = root->GetComponent<dravo::ChatRoomPanelCtrl>();
    ASSERT_TRUE(ctrl && ctrl->ChatScroll);
    const dravo::ChatDataTable& row = chat->DialogueStrList().front();
    // Row 0 is the one asked in the chat, so the offers start at row 1. The table needs at least
    // one row more than there are question items.
    for (size_t i = 0; i < ctrl->QuestionItemList.size(); ++i) ctrl->QuestionItemList[i]->OnInit(chat->DialogueStrList()[i + 1]);
    dravo::EventManager::OnChatSendQuestionNotify.BroadCastEvent(row.question_lang);
    dravo::EventManager::OnChatSendAnswerNotify.BroadCastEvent(row.answer_lang);
    ctrl->ChatScroll->OnReloadToEnd();
    const auto& messages = ctrl->ChatScroll->m_Data;
    ASSERT_EQ(messages.size(), 3u);
    // The pixel positions below are computed from these heights, so a row still at its provisional
    // height would make them meaningless.
    for (const auto& m : messages) ASSERT_TRUE(m.Measured());

    gltest::Picture pic = Render("ChatRoomPanel");
    ASSERT_GT(pic.width, 0);
    float top = kListTop;
    for (size_t i = 0; i < messages.size(); ++i) {
        const bool singer = messages[i].DataType == dravo::ChatRoomItemData::kSinger;
        // The row's margin is split evenly above and below, so a bubble is its row's height less
        // one whole margin.
        const float bubbleTop = top + dravo::ChatRoomItem::kRowMargin / 2;
        const float bubbleBottom = top + messages[i].Height - dravo::ChatRoomItem::kRowMargin / 2;
        // A point just inside the bubble's speaker-side edge, near its bottom, and one just below it.
        const float x = singer ? 170 + 8 : 1024 - 60 - 8;
        const engine::Color& colour = singer ? kSingerBubble : kPlayerBubble;
        // The two probes bracket the bottom edge. A height measured too large puts the first below
        // the drawn bubble, and one too small leaves the second inside it.
        EXPECT_TRUE(Near(pic.At(At(x, bubbleBottom - 6)), colour)) << "message " << i << " fills its bubble to its measured bottom";
        EXPECT_FALSE(Near(pic.At(At(x, bubbleBottom + 8)), colour)) << "and ends there";
        // The player's bubble is anchored at its right edge, so its left depends on its width: at
        // 300 wide it starts at 664 and its text at 700. The 72 taken off the width below is the
        // 36 of padding on both sides.
        const float textLeft = singer ? 170 + 36 : 1024 - 60 - messages[i].Width + 36;
        EXPECT_GT(BrightPixels(pic, textLeft, bubbleTop + 24, messages[i].Width - 72, 40), 20) << "the first line of message " << i;
        top += messages[i].Height;
    }
    // The strip starts at 1598 and is 40 tall, which centres it on 1618.
    EXPECT_GT(BrightPixels(pic, 160, 2048 - 560 + 130 - 20, 600, 40), 20) << "the first question offered";
}
