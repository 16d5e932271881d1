/*
 * Builds the two kinds of chat row from JSON objects, one field per key of the same name; language
 * ids are not checked here against the language table.
 */
#include "data/ChatData.h"

namespace dravo {
using namespace jsonread;

ChatGreetingTable ParseChatGreetingTable(const Json& j) {
    ChatGreetingTable g;
    g.id = Int(j, "id");
    g.greet_str = Str(j, "greet_str");
    g.lang_id = Int(j, "lang_id");
    return g;
}

ChatDataTable ParseChatDataTable(const Json& j) {
    ChatDataTable c;
    c.id = Int(j, "id");
    c.question = Str(j, "question");
    c.answer = Str(j, "answer");
    c.question_lang = Int(j, "question_lang");
    c.answer_lang = Int(j, "answer_lang");
    return c;
}

}  // namespace dravo
