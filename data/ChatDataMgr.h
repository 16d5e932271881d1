#pragma once
// The chat room's greetings and question-and-answer pairs, and the singers met there this session.
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/ChatData.h"

namespace dravo {

class ChatDataMgr : public SingletonData<ChatDataMgr> {
public:
    ChatDataMgr() = default;

    // Each replaces its table; an empty or unreadable text leaves it empty and is logged.
    void OnInitChatGreetingData(std::string_view content);
    void OnInitChatConversationData(std::string_view content);

    // A singer met for the first time is remembered and announced (OnChatSingerNotify).
    void OnSetSingerList(const std::string& singer);
    // RandomGreetTable becomes a greeting drawn uniformly (an empty row when there are none).
    const ChatGreetingTable& OnGetRandomGreetStr();
    // count distinct pairs drawn uniformly, in draw order; at most as many as there are.
    std::vector<ChatDataTable> OnGetRandomData(int count) const;
    // A uniform index in [0, count) not yet in list, appended to it; -1 once list holds count entries.
    static int GetRandomIndex(std::vector<int>& list, int count);
    void OnChangeSinger(const std::string& str) { m_CurChatSinger = str; }

    const std::vector<ChatGreetingTable>& GreetStrList() const { return m_GreetStrList; }
    const std::vector<ChatDataTable>& DialogueStrList() const { return m_DialogueStrList; }
    const std::vector<std::string>& SingerList() const { return m_SingerList; }
    const std::string& CurChatSinger() const { return m_CurChatSinger; }
    const ChatGreetingTable& RandomGreetTable() const { return m_RandomGreetTable; }

private:
    std::vector<ChatGreetingTable> m_GreetStrList;
    std::vector<ChatDataTable> m_DialogueStrList;
    std::vector<std::string> m_SingerList;
    std::string m_CurChatSinger;
    ChatGreetingTable m_RandomGreetTable;
};

}  // namespace dravo
