// The chat page, the chat toast and the chat room over their real templates.
#include <algorithm>

#include "ChatSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ChatRoomItem.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIButton.h"

using namespace dravo;
using namespace screentest;

namespace {

// Looks the singer up by name, so several songs by one singer count as one acquaintance.
bool Met(const std::string& singer) {
    const auto& met = ChatDataMgr::Instance()->SingerList();
    return std::find(met.begin(), met.end(), singer) != met.end();
}

}  // namespace

// ---------------------------------------------------------------- toast

TEST_F(ChatTest, TheToastSlidesInWithAStrangersGreetingAndClosesItselfAfterThreeSeconds) {
    OpenHome();
    auto toast = Toast();
    ASSERT_TRUE(toast) << "the main panel opened without a parameter brings the toast";
    auto* ctrl = toast->GetCtrl<ChatNotificationPanelCtrl>();
    EXPECT_TRUE(ctrl->UnboundFields().empty());
    // The toast must offer someone the player has not yet chatted with.
    EXPECT_FALSE(Met(toast->m_ChatMusicData.singer));
    EXPECT_EQ(ctrl->MessageText->m_LangId, ChatDataMgr::Instance()->RandomGreetTable().lang_id);
    EXPECT_NE(ctrl->MessageText->m_Text->GetText(), "") << "the greeting is shown in the player's language";
    EXPECT_TRUE(SoundPlaying("Receive_messenger"));
    // Runs a little past the half second of the slide, so the end position can be compared
    // exactly.
    Run(0.6f);
    EXPECT_FLOAT_EQ(ctrl->Rect->AnchoredPosition().y, -158.0f) << "slid from 130 to -158 in half a second";
    // The time up is now 2.8 s, just short of the limit; the next run brings it to 3.1 s, just
    // past it.
    Run(2.2f);
    EXPECT_TRUE(Toast()) << "still up before 3 s";
    Run(0.3f);
    EXPECT_FALSE(Toast()) << "closed by itself after 3 s";
    EXPECT_FALSE(Room());

    // The settlement's hook opens the same toast, and the screen under it closing takes it away.
    ASSERT_TRUE(SettlementPanel::OpenChatNotificationPanel);
    // The hook is a static callable that the fixture clears in TearDown, which is why it is tested
    // for being set before it is called.
    SettlementPanel::OpenChatNotificationPanel();
    Step(3);
    EXPECT_TRUE(Toast());
    EventManager::OnCloseChatNotificationNotify.BroadCastEvent();
    Step(1);
    EXPECT_FALSE(Toast());
}

TEST_F(ChatTest, TappingTheToastOpensThatSingersRoomAndCancelsItsClose) {
    OpenHome();
    auto toast = Toast();
    ASSERT_TRUE(toast);
    // One second in, the slide is over and the close due at 3 s is still pending, so there is a
    // task for the tap to cancel.
    Run(1.0f);
    // A copy, so the comparison with the room does not depend on what the toast holds after it
    // closes.
    const MusicData singer = toast->m_ChatMusicData;
    ASSERT_TRUE(Tap(toast->GetCtrl<ChatNotificationPanelCtrl>()->ChatBtn));
    Step(3);
    EXPECT_FALSE(Toast());
    // The lookup works with an action made afresh from the same method and object. The shared
    // pointer held here keeps the toast's address valid although the panel is closed.
    EXPECT_FALSE(TimeMgr::Instance()->ContainsTask(engine::MakeAction<&ChatNotificationPanel::OnCloseSelf>(toast.get())));
    EXPECT_TRUE(Met(singer.singer));
    auto room = Room();
    ASSERT_TRUE(room) << "the tap opens the singer's room";
    EXPECT_EQ(room->Singer().id, singer.id);
    // Four seconds have now passed since the toast appeared, so its close would have come due in
    // this run.
    Run(3.0f);
    EXPECT_TRUE(Room()) << "the toast's pending close is gone with it";

    // The room lies over the main panel it was opened from: leaving it turns that panel to its chat page.
    ASSERT_TRUE(Tap(room->Ctrl()->ClsoeBtn));
    Step(3);
    EXPECT_FALSE(Room());
    // The main panel was never closed here, so the fixture's pointer to its widgets can still be
    // used.
    ASSERT_TRUE(mgr->GetOpenPanel<UIMainPanel>());
    EXPECT_FALSE(Active(main->MusicListPanel));
    EXPECT_TRUE(Selected(main->ChatTransition));
}

TEST_F(ChatTest, WithEverySingerChattedWithTheToastIsNotShown) {
    // The singers are recorded before the home screen opens, because opening it is what brings the
    // toast.
    for (const MusicData& song : MusicListDataMgr::Instance()->ChatMusicList()) ChatDataMgr::Instance()->OnSetSingerList(song.singer);
    OpenHome();
    Step(3);
    EXPECT_FALSE(Toast());
    EXPECT_FALSE(SoundPlaying("Receive_messenger"));
}

// ---------------------------------------------------------------- chat page

TEST_F(ChatTest, TheChatPageListsOneRowPerSingerWithTheDotUntilChattedWithAndARowOpensTheRoom) {
    // The panel is held so that the test can ask, after the tap, whether this very one is still
    // open.
    auto home = OpenHome();
    // Opening the home screen also brought the toast; it is dismissed so that the room opened
    // below can only come from the row.
    EventManager::OnCloseChatNotificationNotify.BroadCastEvent();
    // Recorded before the page is shown, so that this singer's row is expected to have no dot.
    ChatDataMgr::Instance()->OnSetSingerList("Oko");
    ASSERT_TRUE(Tap(main->ChatTransition));
    Step(2);
    auto* page = FindCellPart<ChatPanel>(main->ChatPanel->GetTransform().Children().front()->GetGameObject());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(page->data.size(), MusicListDataMgr::Instance()->ChatMusicList().size());
    ASSERT_FALSE(page->m_Scroller->ActiveCells().empty());
    ChatSingerItem* stranger = nullptr;
    // The list keeps cells just for the rows in use, so this walks those and not every entry of
    // the data.
    for (engine::ListCell* cell : page->m_Scroller->ActiveCells()) {
        auto* row = dynamic_cast<ChatSingerItem*>(cell);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_GreenPoint->ActiveSelf(), row->m_MusicData.singer != "Oko") << row->m_MusicData.singer;
        if (row->m_MusicData.singer != "Oko" && !stranger) stranger = row;
    }
    ASSERT_TRUE(stranger);
    // Copied before the tap, since the row belongs to a panel that the tap closes.
    const MusicData song = stranger->m_MusicData;
    ASSERT_TRUE(Tap(stranger->m_Btn));
    Step(3);
    EXPECT_FALSE(stranger->m_GreenPoint->ActiveSelf());
    EXPECT_TRUE(Met(song.singer));
    // This differs from the toast, whose room lies over the main panel and leaves it open.
    EXPECT_FALSE(mgr->IsOpen(home.get())) << "the room takes the main panel's place";
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->Singer().singer, song.singer);
}

TEST_F(ChatTest, AfterAChatThePageOpensWithThatSingersRowInTheMiddle) {
    // Enough singers for the list to scroll.
    std::string catalogue = "[";
    // Thirty songs, 101 to 130, each with a singer of its own, so that one row per singer makes
    // thirty rows. A comma goes before every entry but the first, and the closing bracket is added
    // when the text is passed on.
    for (int id = 101; id <= 130; ++id)
        catalogue += std::string(id > 101 ? "," : "") + R"({"id":)" + std::to_string(id) + R"(,"name":"Song )" +
                     std::to_string(id) + R"(","singer":"Singer )" + std::to_string(id) + R"(","hp":3})";
    MusicListDataMgr::Instance()->OnInit(catalogue + "]");
    // The chat list is derived from the catalogue and was filled by the fixture from the old one,
    // so it has to be rebuilt.
    MusicListDataMgr::Instance()->OnChangeChatMusicList();
    // In catalogue order this is the twelfth of thirty singers, far enough from both ends for its
    // row to reach the middle without the scroll limits interfering.
    auto room = OpenRoom(112);
    ASSERT_TRUE(room);
    ASSERT_TRUE(Tap(room->Ctrl()->ClsoeBtn));
    Step(5);
    EXPECT_FALSE(Room());
    ASSERT_TRUE(mgr->GetOpenPanel<UIMainPanel>()) << "the room's close opens the main panel";
    // The room's close opened a main panel, so the widgets are read from that one and not from the
    // fixture's earlier pointer.
    main = mgr->GetOpenPanel<UIMainPanel>()->Ctrl();
    EXPECT_FALSE(Active(main->MusicListPanel));
    auto* page = FindCellPart<ChatPanel>(main->ChatPanel->GetTransform().Children().front()->GetGameObject());
    ASSERT_TRUE(page && page->GetGameObject()->ActiveInHierarchy()) << "on its chat page";
    const int row = page->CurSingerRow();
    // A negative row would turn into a huge index in the cast below, so the test stops here
    // instead.
    ASSERT_GE(row, 0);
    EXPECT_EQ(page->data[static_cast<size_t>(row)].singer, "Singer 112");
    // A row is in the middle when its position lies half a view beyond the scroll position: with a
    // view of 1000 and a row at 1400, the list must stand at 900.
    EXPECT_NEAR(page->m_Scroller->ScrollPosition(), page->m_Scroller->CellPosition(row) - 0.5f * page->m_Scroller->ViewSize(), 0.5f);
}

// ---------------------------------------------------------------- the conversation

TEST_F(ChatTest, FiveAnswersEndTheConversationWithThreeThreeThreeTwoOneQuestionsOffered) {
    auto room = OpenRoom(101);
    ASSERT_TRUE(room);
    auto* ctrl = room->Ctrl();
    EXPECT_TRUE(ctrl->UnboundFields().empty()) << "every widget of the room is in its template";
    EXPECT_EQ(ctrl->QuestionItemList.size(), 3u);
    ChatRoomContentScroll* list = ctrl->ChatScroll;
    ASSERT_EQ(list->m_Data.size(), 1u);
    EXPECT_EQ(list->m_Data[0].DataType, ChatRoomItemData::kSinger);
    EXPECT_EQ(list->m_Data[0].MessageLangId, ChatDataMgr::Instance()->RandomGreetTable().lang_id) << "the singer greets";
    EXPECT_EQ(room->m_ChatDataList.size(), 5u);
    // Three buttons share the rows not yet asked. Before each exchange 5, 4, 3, 2 and 1 rows
    // remain, and capped at three that gives 3, 3, 3, 2, 1.
    for (int expected : {3, 3, 3, 2, 1}) {
        EXPECT_FALSE(ctrl->PlayBtn->GetGameObject()->ActiveInHierarchy());
        // Read again for each exchange, because the set of active items shrinks towards the end.
        auto offered = Offered(*room);
        ASSERT_EQ(static_cast<int>(offered.size()), expected);
        ASSERT_TRUE(Tap(offered[0]->m_Btn));
        EXPECT_TRUE(SoundPlaying("send_messnger"));
        // A closed question cannot be asked a second time while its answer is still due.
        EXPECT_FALSE(offered[0]->Interactable()) << "the question asked is closed";
        for (size_t i = 1; i < offered.size(); ++i) EXPECT_TRUE(offered[i]->Interactable()) << "the others stay open";
        // The pause varies from question to question, so it is read after the tap and the wait
        // below is fitted to it.
        const float delay = offered[0]->LastAnswerDelay();
        EXPECT_GE(delay, 0.2f);
        EXPECT_LE(delay, 0.6f);
        // Taken after the tap, so the player's question is already counted and the answer alone
        // adds one.
        const size_t before = list->m_Data.size();
        EXPECT_EQ(list->m_Data.back().DataType, ChatRoomItemData::kPlayer);
        Run(delay + 0.1f);
        EXPECT_EQ(list->m_Data.size(), before + 1) << "the answer arrives after the pause";
        EXPECT_EQ(list->m_Data.back().DataType, ChatRoomItemData::kSinger);
    }
    EXPECT_TRUE(room->ConversationOver());
    // One greeting and five pairs of question and answer: 1 + 5 * 2.
    EXPECT_EQ(list->m_Data.size(), 11u);
    EXPECT_TRUE(ctrl->PlayBtn->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(ctrl->QuestionParentObj->ActiveSelf());
    EXPECT_TRUE(Offered(*room).empty());
    EXPECT_EQ(ctrl->ChatScrollRect->AnchoredPosition(), glm::vec2(0.0f, 158.0f));
    EXPECT_EQ(ctrl->ChatScrollRect->SizeDelta(), glm::vec2(0.0f, -400.0f));
}

TEST_F(ChatTest, ABubbleIsLaidOutAtTwoHundredThenAtItsMeasuredHeightAndNeverMeasuredAgain) {
    auto room = OpenRoom(101);
    ASSERT_TRUE(room);
    ChatRoomContentScroll* list = room->Ctrl()->ChatScroll;
    // Gives the greeting time to settle at its measured height. Otherwise its own change would be
    // mixed into the content size taken below.
    Run(0.1f);
    // The longest answer of the table against the shortest question.
    const ChatDataTable* longest = nullptr;
    const ChatDataTable* shortest = nullptr;
    for (const ChatDataTable& row : ChatDataMgr::Instance()->DialogueStrList()) {
        // Lengths are compared in bytes of the table's text, and on a tie the earlier row is kept.
        if (!longest || row.answer.size() > longest->answer.size()) longest = &row;
        if (!shortest || row.question.size() < shortest->question.size()) shortest = &row;
    }
    ASSERT_TRUE(longest && shortest);
    const float before = list->m_Scroll->ContentSize();
    // The list takes messages from these events directly, so an answer can be added without a
    // question or its pause.
    EventManager::OnChatSendAnswerNotify.BroadCastEvent(longest->answer_lang);
    // No frame has run since the message was added, so the content still holds the provisional 200
    // even though the bubble has been measured. The next run lets the layout catch up.
    EXPECT_FLOAT_EQ(list->m_Scroll->ContentSize(), before + ChatRoomItemData::kUnmeasuredHeight) << "first laid out at 200";
    const ChatRoomItemData& answer = list->m_Data.back();
    ASSERT_TRUE(answer.Measured()) << "measured as its bubble showed it";
    Run(0.1f);
    EXPECT_FLOAT_EQ(list->m_Scroll->ContentSize(), before + answer.Height) << "then at its measured height";
    // The newest message is the last cell. The assertion covers both a cell that is not shown and
    // one of another type.
    auto* bubble = dynamic_cast<ChatRoomItem*>(list->m_Scroll->CellAt(static_cast<int>(list->m_Data.size()) - 1));
    ASSERT_TRUE(bubble);
    const engine::Text* text = bubble->m_MessageText->m_Text;
    const engine::RectOffset pad = bubble->m_LayoutGroup->Padding();
    // A row's height is its text, the padding above and below it, and the margin between rows:
    // text of 90 with padding of 20 and 20 and a margin of 10 would give 140.
    EXPECT_NEAR(answer.Height, text->PreferredHeight() + pad.Vertical() + ChatRoomItem::kRowMargin, 0.5f);
    EXPECT_NEAR(answer.Width, bubble->m_MaxTextWidth + pad.Horizontal(), 0.5f) << "a long text wraps at the widest bubble";
    EXPECT_GT(text->Layout().lines.size(), 1u);

    EventManager::OnChatSendQuestionNotify.BroadCastEvent(shortest->question_lang);
    Run(0.1f);
    const ChatRoomItemData& question = list->m_Data.back();
    EXPECT_LT(question.Height, answer.Height);
    // The width includes the padding while the limit does not, so the bubble must be narrower than
    // the widest text alone.
    EXPECT_LT(question.Width, bubble->m_MaxTextWidth) << "a short text gets a bubble just around it";

    // Scrolling the whole way back and forth shows every bubble again without measuring any.
    const int64_t measured = ChatRoomItem::MeasureCount();
    // The count is shared by all bubbles and keeps running, so it is compared with its value
    // before the scrolling. The frames after each jump let the cells be bound to their new rows.
    list->m_Scroll->SetScrollPosition(0.0f);
    Step(2);
    list->m_Scroll->SetScrollPosition(list->m_Scroll->ScrollSize());
    Step(2);
    EXPECT_EQ(ChatRoomItem::MeasureCount(), measured);
}

TEST_F(ChatTest, ThePlayButtonStartsTheSingersSongKeepingItsRecord) {
    // A locked song with progress: the save's unlock keeps its record as it is.
    PlayerDataMgr::Instance()->GetPlayerData().musicDatas[4].musicStarLevel = 1;
    // A copy of the record, made after the star level is set; a pointer would compare the record
    // with itself. The level set above gives the record progress that a reset would lose.
    const PlayerMusicData before = *PlayerDataMgr::Instance()->GetDataMyID(105);
    auto room = OpenRoom(105);
    ASSERT_TRUE(room);
    for (int i = 0; i < ChatRoomPanel::kExchanges; ++i) AskAndWait(*room);
    ASSERT_TRUE(room->ConversationOver());
    ASSERT_TRUE(Tap(room->Ctrl()->PlayBtn));
    Step(3);
    EXPECT_FALSE(Room());
    ASSERT_TRUE(PlayerDataMgr::Instance()->GetDataMyID(105));
    EXPECT_EQ(*PlayerDataMgr::Instance()->GetDataMyID(105), before);
    // The whole list is compared, so a second start of the same song would fail as well.
    EXPECT_EQ(levels, std::vector<int>{105});
}

// Fewer rows than the room asks for end the conversation when they run out; a room with none offers
// the song at once; a singer the catalogue does not hold is offered no song, and the room can still be left.
TEST_F(ChatTest, ShortTablesAndSingersWithoutASongEndSafely) {
    // The number of table rows kept, whether the catalogue holds the singer, how many exchanges
    // the room should last, and whether it should then offer a song.
    struct Case {
        int rows;
        bool knownSinger;
        int exchanges;
        bool playShown;
    };
    const std::string table = ReadAsset("tables/chat_conversation_table.json");
    // Two rows last two exchanges instead of five, no rows end the talk before it begins, and the
    // full five with an unknown singer end it without a play button.
    for (Case c : {Case{2, true, 2, true}, Case{0, true, 0, true}, Case{5, false, 5, false}}) {
        auto all = nlohmann::json::parse(table);
        // The table is parsed anew for each case, because this cuts it down to its first rows. The
        // count must not exceed the rows the table has.
        all.erase(all.begin() + c.rows, all.end());
        ChatDataMgr::Instance()->OnInitChatConversationData(all.dump());
        std::shared_ptr<ChatRoomPanel> room;
        if (c.knownSinger) {
            room = OpenRoom(102);
        } else {
            // OpenRoom dereferences the song it looks up in the catalogue, so a singer who is not
            // in it has to be passed to the room directly.
            MusicData ghost;
            ghost.id = 999;
            ghost.singer = "Nobody Here";
            room = Open<ChatRoomPanel>(std::make_shared<ChatRoomPanelParam>(ghost));
            Step(2);
        }
        ASSERT_TRUE(room);
        for (int i = 0; i < c.exchanges; ++i) {
            // Checked before each question, so a conversation that ends too early is caught here
            // and one that goes on too long is caught after the loop. With no rows the loop is
            // skipped.
            EXPECT_FALSE(room->ConversationOver()) << c.rows << " rows, exchange " << i;
            AskAndWait(*room);
        }
        EXPECT_TRUE(room->ConversationOver()) << c.rows << " rows";
        EXPECT_EQ(room->Ctrl()->PlayBtn->GetGameObject()->ActiveInHierarchy(), c.playShown) << c.rows << " rows";
        ASSERT_TRUE(Tap(room->Ctrl()->ClsoeBtn));
        Step(5);
        EXPECT_FALSE(Room());
        EXPECT_TRUE(levels.empty());
        // Leaving the room may have left a main panel open. It is closed so that the next case
        // does not start on top of it.
        if (auto home = mgr->GetOpenPanel<UIMainPanel>()) home->Close();
        Step(3);
    }
}

TEST_F(ChatTest, ReopeningTheRoomStartsANewConversationAndAnAnswerDueAfterTheCloseIsDropped) {
    auto room = OpenRoom(101);
    ASSERT_TRUE(room);
    ASSERT_TRUE(Tap(Offered(*room)[0]->m_Btn));
    // The room closes right after the tap, while the answer is still waiting out its pause.
    room->Close();
    // Longer than the longest pause of 0.6 s, so the old answer has come due before the new room
    // opens.
    Run(0.7f);
    room = OpenRoom(103);
    ASSERT_TRUE(room);
    // A question carried over from the first room, or its late answer, would make this more than
    // one.
    ASSERT_EQ(room->Ctrl()->ChatScroll->m_Data.size(), 1u) << "only the new greeting";
    EXPECT_EQ(room->m_ChatDataList.size(), 5u);
    EXPECT_EQ(room->Singer().id, 103);
    EXPECT_EQ(ChatDataMgr::Instance()->CurChatSinger(), "Pixel Moth");
}

TEST_F(ChatTest, TheChatListCatchesUpWithALanguageSwitchedWhileItWasHiddenBothWays) {
    OpenHome();
    EventManager::OnCloseChatNotificationNotify.BroadCastEvent();
    // The rows are collected afresh on each call, since cells may be reused for other rows when
    // the page is hidden and shown. Without a page the result is empty.
    auto rows = [&] {
        std::vector<ChatSingerItem*> out;
        auto* page = FindCellPart<ChatPanel>(main->ChatPanel->GetTransform().Children().front()->GetGameObject());
        if (page)
            for (engine::ListCell* cell : page->m_Scroller->ActiveCells())
                if (auto* row = dynamic_cast<ChatSingerItem*>(cell)) out.push_back(row);
        return out;
    };
    // Where it is drawn: the transform as the renderer reads it, without placing the rects again.
    auto x = [](const engine::GameObject* o) {
        const engine::RectTransform* rt = engine::RectTransform::Of(o);
        const engine::UiRect r = rt->Rect();
        return o->GetTransform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f}).x;
    };
    // The picture is reached as the dot's parent, so comparing the two shows on which side of the
    // picture the dot sits.
    auto head = [](ChatSingerItem* r) { return r->m_GreenPoint->GetTransform().GetParent()->GetGameObject(); };
    // The assertions need a function returning void, and a failed one leaves this lambda but not
    // the test.
    auto showChat = [&](const char* lang) {
        ASSERT_TRUE(Tap(main->MusicListTransition));
        Step(2);
        // The switch must happen with the page inactive; on a visible page the test would not
        // cover the catching up.
        ASSERT_FALSE(main->ChatPanel->GetTransform().Children().front()->GetGameObject()->ActiveInHierarchy());
        PlayerDataMgr::Instance()->OnChangeLang(lang);  // while the chat page is hidden
        ASSERT_TRUE(Tap(main->ChatTransition));
        Step(2);
    };
    showChat("EN");
    ASSERT_FALSE(rows().empty());
    for (ChatSingerItem* r : rows()) {
        // The canvas is 1024 wide, so 512 is its middle.
        EXPECT_LT(x(head(r)), 512.0f) << "the singer's picture on the left";
        EXPECT_GT(x(r->m_GreenPoint), x(head(r))) << "its dot at its top right";
    }
    showChat("AR");
    for (ChatSingerItem* r : rows()) {
        // In Arabic the row is mirrored as a whole: the picture changes sides, and so does the dot
        // on it.
        EXPECT_GT(x(head(r)), 512.0f);
        EXPECT_LT(x(r->m_GreenPoint), x(head(r)));
    }
    // Going back shows that the mirroring is undone, and not merely applied once or flipped at
    // each showing.
    showChat("EN");
    for (ChatSingerItem* r : rows()) {
        EXPECT_LT(x(head(r)), 512.0f);
        EXPECT_GT(x(r->m_GreenPoint), x(head(r))) << "back on the right";
    }
}

TEST_F(ChatTest, InArabicABubbleKeepsItsSideAndItsMessageStartsOnTheRight) {
    // Set before the room opens, so its bubbles are created in Arabic from the start.
    PlayerDataMgr::Instance()->OnChangeLang("AR");
    auto room = OpenRoom(101);
    ASSERT_TRUE(room);
    ChatRoomContentScroll* list = room->Ctrl()->ChatScroll;
    Run(0.1f);
    const ChatDataTable& row = ChatDataMgr::Instance()->DialogueStrList().front();
    EventManager::OnChatSendAnswerNotify.BroadCastEvent(row.answer_lang);
    EventManager::OnChatSendQuestionNotify.BroadCastEvent(row.question_lang);
    Run(0.1f);
    // The answer was sent first and the question second, so they are the last two rows: after the
    // greeting, rows 1 and 2 of 3.
    const int n = static_cast<int>(list->m_Data.size());
    auto* answer = dynamic_cast<ChatRoomItem*>(list->m_Scroll->CellAt(n - 2));
    auto* question = dynamic_cast<ChatRoomItem*>(list->m_Scroll->CellAt(n - 1));
    ASSERT_TRUE(answer && question);
    // The bubble's own rectangle is measured and not the row's, because its place within the row
    // is what tells the speakers apart.
    auto x = [](const ChatRoomItem* item) {
        return engine::RectTransform::Of(item->m_LayoutGroupRect->GetGameObject())->WorldCenter().x;
    };
    EXPECT_LT(x(answer), 512.0f) << "the singer's bubble stays on the left";
    EXPECT_GT(x(question), 512.0f) << "the player's on the right";
    // Both texts align right although the bubbles lie on opposite sides, so alignment follows the
    // language and the side follows the speaker.
    EXPECT_EQ(answer->m_MessageText->m_Text->Alignment(), engine::TextAnchor::UpperRight);
    EXPECT_EQ(question->m_MessageText->m_Text->Alignment(), engine::TextAnchor::UpperRight);
}
