// The packaged skin, chat and language tables read through their holders.
#include <filesystem>
#include <set>
#include <string>

#include "TestSupport.h"
#include "core/Tools.h"
#include "data/ActorDataMgr.h"
#include "data/ChatDataMgr.h"
#include "data/LanguageDataMgr.h"
#include "engine/log/Log.h"

using namespace dravo;

namespace {

using PackagedDataReadTest = WorldTest;

// The folder comes from a macro that the build has to define, so the tables are found whatever the
// working directory is.
std::string Table(const std::string& asset) {
    return Tools::StreamReader((std::filesystem::path(DRAVO_TEST_ASSETS) / "tables" / (asset + ".json")).string());
}

TEST_F(PackagedDataReadTest, TablesReadWithoutErrors) {
    // Created before the reads, so that it sees the errors of all four tables.
    engine::LogCapture log;
    ActorDataMgr* skins = ActorDataMgr::Instance();
    // An ASSERT, because the skin checks below make no sense without the rows.
    ASSERT_TRUE(skins->ReadActorTable(Table("actor")));
    ChatDataMgr::Instance()->OnInitChatGreetingData(Table("chat_greeting_table"));
    ChatDataMgr::Instance()->OnInitChatConversationData(Table("chat_conversation_table"));
    LanguageDataMgr::Instance()->OnInit(Table("Lang"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    EXPECT_GE(skins->ActorList().size(), 3u) << "enough skins for the pickup cycle";
    EXPECT_NE(skins->GetTableById(10001), nullptr) << "the skin of a new save";
    for (const ActorTable& a : skins->ActorList()) {
        // The loop names the skin id on failure, which points to the row in the table that is out
        // of range.
        EXPECT_GE(a.level, 0) << a.id;
        EXPECT_LE(a.level, 3) << a.id;
        EXPECT_GE(a.unlock_type, 0) << a.id;
        EXPECT_LE(a.unlock_type, 2) << a.id;
    }
    EXPECT_FALSE(ChatDataMgr::Instance()->GreetStrList().empty());
    // At least five, since a chat table with fewer entries could not fill the request.
    EXPECT_GE(ChatDataMgr::Instance()->OnGetRandomData(5).size(), 5u) << "the chat room asks for five";
    // An empty language text is accepted without a log entry, so the error count above would not
    // reveal an empty file. This check does.
    EXPECT_FALSE(LanguageDataMgr::Instance()->TableList().empty());
}

}  // namespace
