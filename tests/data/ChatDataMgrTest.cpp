/*
 * Checks the chat data manager: reading greetings and question-answer pairs from JSON, announcing
 * singers, and drawing random rows. The tests load tables into one shared manager and then compare
 * its lists or the results of its draws. GetRandomIndex is also tested alone, with a list owned by
 * the caller that remembers which indexes are taken. Random results are judged by sets of ids, so
 * the checks do not depend on a particular order.
 */
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "engine/log/Log.h"

using dravo::ChatDataMgr;
using dravo::ChatDataTable;
using dravo::EventManager;

namespace {

using ChatDataTest = WorldTest;

// Ids run from 1 to n, with language ids 100 + i and 200 + i. Pair 3, for example, has
// question_lang 103 and answer_lang 203.
std::string Pairs(int n) {
    std::string s = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += ",";
        s += "{\"id\":" + std::to_string(i) + ",\"question\":\"q\",\"answer\":\"a\",\"question_lang\":" +
             std::to_string(100 + i) + ",\"answer_lang\":" + std::to_string(200 + i) + "}";
    }
    return s + "]";
}

// A set drops duplicates, so a result smaller than the number of rows means that some id came
// twice.
std::set<int> Ids(const std::vector<ChatDataTable>& rows) {
    std::set<int> ids;
    for (const auto& r : rows) ids.insert(r.id);
    return ids;
}

TEST_F(ChatDataTest, ReadsGreetingsAndPairs) {
    ChatDataMgr* chat = ChatDataMgr::Instance();
    // The second row gives lang_id as text and must still be read as the number 3002.
    chat->OnInitChatGreetingData(R"([{"id":1,"greet_str":"Hi!","lang_id":3001},{"id":2,"lang_id":"3002"}])");
    chat->OnInitChatConversationData(
        R"([{"id":7,"question":"Why?","answer":"Because.","question_lang":4001,"answer_lang":4002}])");
    ASSERT_EQ(chat->GreetStrList().size(), 2u);
    EXPECT_EQ(chat->GreetStrList()[0].greet_str, "Hi!");
    EXPECT_EQ(chat->GreetStrList()[0].lang_id, 3001);
    EXPECT_EQ(chat->GreetStrList()[1].lang_id, 3002);
    ASSERT_EQ(chat->DialogueStrList().size(), 1u);
    const ChatDataTable& p = chat->DialogueStrList()[0];
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.question, "Why?");
    EXPECT_EQ(p.answer, "Because.");
    EXPECT_EQ(p.question_lang, 4001);
    EXPECT_EQ(p.answer_lang, 4002);
}

TEST_F(ChatDataTest, UnreadableTablesLeaveThemEmptyAndAreLogged) {
    // In order: nothing, a truncated row, an object instead of a list, a bare number, and 50000
    // brackets that are never closed. Both readers must refuse each of them.
    const std::string cases[] = {"", "[{\"id\":1,\"lang_id\":", "{\"id\":1}", "42", std::string(50000, '[')};
    for (const std::string& text : cases) {
        // Cut to 20 characters so that the bracket text does not flood the failure message.
        SCOPED_TRACE(text.substr(0, 20));
        ChatDataMgr* chat = ChatDataMgr::Instance();
        // Both tables are filled first, so the empty lists below show that a failed read discards
        // the old rows.
        chat->OnInitChatGreetingData(R"([{"id":1,"lang_id":1}])");
        chat->OnInitChatConversationData(Pairs(4));
        engine::LogCapture log;
        chat->OnInitChatGreetingData(text);
        chat->OnInitChatConversationData(text);
        EXPECT_TRUE(chat->GreetStrList().empty());
        EXPECT_TRUE(chat->DialogueStrList().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "聊天室通知数据初始化失败"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "聊天室数据初始化失败"));
        // Drawing from empty tables must stay possible after a failed load: asking for five pairs
        // returns none.
        EXPECT_TRUE(chat->OnGetRandomData(5).empty());
        EXPECT_EQ(chat->OnGetRandomGreetStr().lang_id, 0) << "no greeting: an empty row, no crash";
    }
}

TEST_F(ChatDataTest, ANewSingerIsAnnouncedOnce) {
    int notified = 0;
    EventManager::OnChatSingerNotify.AddEventHandler(engine::Action<>::FromLambda([&] { ++notified; }));
    ChatDataMgr* chat = ChatDataMgr::Instance();
    chat->OnSetSingerList("Mira Vell");
    // The same name again neither notifies nor adds a second entry, as the count and the final
    // list show.
    chat->OnSetSingerList("Mira Vell");
    EXPECT_EQ(notified, 1);
    chat->OnSetSingerList("Oskar Lunde");
    EXPECT_EQ(notified, 2);
    // Singers stay in the order they were added. The exact comparison also needs the list to be
    // empty when the test starts.
    EXPECT_EQ(chat->SingerList(), (std::vector<std::string>{"Mira Vell", "Oskar Lunde"}));
}

TEST_F(ChatDataTest, RandomPairsAreDistinctAndNeverMoreThanThereAre) {
    struct Case {
        int pairs, count;
        size_t expected;
    };
    // The expected size is the smaller of pairs and count, with a negative count taken as 0: 3
    // pairs and count 5 give 3, and 8 pairs and count -2 give 0. The count of 1 << 30 must be cut
    // to the 8 pairs there are.
    const Case cases[] = {{8, 5, 5}, {3, 5, 3}, {0, 5, 0}, {8, 0, 0}, {8, -2, 0}, {8, 1 << 30, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pairs) + " pairs, count " + std::to_string(c.count));
        ChatDataMgr* chat = ChatDataMgr::Instance();
        chat->OnInitChatConversationData(c.pairs ? Pairs(c.pairs) : "[]");
        auto rows = chat->OnGetRandomData(c.count);
        EXPECT_EQ(rows.size(), c.expected);
        EXPECT_EQ(Ids(rows).size(), rows.size()) << "no pair twice";
        // When more pairs are asked for than exist, all of them must come back, not just the right
        // number.
        if (c.pairs == 3) {
            EXPECT_EQ(Ids(rows), (std::set<int>{1, 2, 3}));
        }
    }
}

TEST_F(ChatDataTest, DrawsReachEveryRow) {
    // A fixed seed gives the same draws on every run, so the test cannot fail now and then by
    // chance.
    dravo::Tools::SetSeed(7);
    ChatDataMgr* chat = ChatDataMgr::Instance();
    chat->OnInitChatConversationData(Pairs(8));
    chat->OnInitChatGreetingData(R"([{"id":1,"lang_id":11},{"id":2,"lang_id":12},{"id":3,"lang_id":13}])");
    std::set<int> pairsSeen, firstSeen, greetSeen;
    // 200 rounds make a missing row very unlikely in a fair draw: a given pair fails to come first
    // in all of them with a chance of (7/8)^200, about 3 in a trillion.
    for (int k = 0; k < 200; ++k) {
        auto rows = chat->OnGetRandomData(5);
        // front() needs at least one row; five out of eight pairs ensures that.
        firstSeen.insert(rows.front().id);
        for (const auto& r : rows) pairsSeen.insert(r.id);
        int greeting = chat->OnGetRandomGreetStr().lang_id;
        EXPECT_EQ(chat->RandomGreetTable().lang_id, greeting) << "the draw is kept";
        greetSeen.insert(greeting);
    }
    EXPECT_EQ(pairsSeen.size(), 8u);
    EXPECT_EQ(firstSeen.size(), 8u) << "the draw order is random too";
    EXPECT_EQ(greetSeen, (std::set<int>{11, 12, 13}));
}

// Each successful draw adds its index to the caller's list. Once the list holds as many entries as
// the range, the result is -1 and nothing is added, so the size stays 3.
TEST_F(ChatDataTest, RandomIndexFillsTheRangeThenGivesUp) {
    std::vector<int> list;
    std::set<int> got;
    for (int k = 0; k < 3; ++k) got.insert(ChatDataMgr::GetRandomIndex(list, 3));
    EXPECT_EQ(got, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(ChatDataMgr::GetRandomIndex(list, 3), -1);
    EXPECT_EQ(list.size(), 3u);

    // A range of 0 has no index to give, so the first call already returns -1 and leaves the list
    // alone.
    std::vector<int> none;
    EXPECT_EQ(ChatDataMgr::GetRandomIndex(none, 0), -1);
    EXPECT_TRUE(none.empty());
    // Entries a caller put there outside the range count as held, and the draw still ends.
    std::vector<int> foreign{9};
    // The 9 counts as one entry, so this draw of 0 or 1 brings the list to two, the size of the
    // range. The next call gives up although one valid index was never drawn.
    EXPECT_GE(ChatDataMgr::GetRandomIndex(foreign, 2), 0);
    EXPECT_EQ(ChatDataMgr::GetRandomIndex(foreign, 2), -1);
}

TEST_F(ChatDataTest, CurrentSingerStartsEmpty) {
    ChatDataMgr* chat = ChatDataMgr::Instance();
    // Before OnChangeSinger is called the name is an empty string, so callers can read it without
    // a check.
    EXPECT_EQ(chat->CurChatSinger(), "");
    chat->OnChangeSinger("Mira Vell");
    EXPECT_EQ(chat->CurChatSinger(), "Mira Vell");
}

}  // namespace
