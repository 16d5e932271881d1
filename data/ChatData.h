#pragma once
// Rows of the chat-room tables. The source-language strings are kept for reference only; the
// texts shown are the language-table rows named by the *_lang / lang_id fields.
#include <cstdint>
#include <string>

#include "data/GameTables.h"
#include "data/JsonRead.h"

namespace dravo {

// A greeting a singer sends ("chat_greeting_table").
struct ChatGreetingTable : BaseTable {
    std::string greet_str;
    int32_t lang_id = 0;
};

// A question the player may ask and the singer's answer ("chat_conversation_table").
struct ChatDataTable : BaseTable {
    std::string question;
    std::string answer;
    int32_t question_lang = 0;
    int32_t answer_lang = 0;
};

ChatGreetingTable ParseChatGreetingTable(const jsonread::Json& j);
ChatDataTable ParseChatDataTable(const jsonread::Json& j);

}  // namespace dravo
