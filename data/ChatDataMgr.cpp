/*
 * Loads the chat tables, draws from them at random and keeps the list of singers met. Both loaders
 * go through ReadRows and replace their table whole, so a failed load also drops the rows of an
 * earlier one. Draws pick positions in the loaded vectors, so before a load they give an empty row
 * or an empty list.
 */
#include "data/ChatDataMgr.h"

#include <algorithm>
#include <optional>

#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "engine/log/Log.h"

namespace dravo {

namespace {

// The rows of a table text, or nothing when the text is empty or not an array of rows.
template <typename T, typename F>
std::optional<std::vector<T>> ReadRows(std::string_view content, F parse) {
    if (content.empty()) return std::nullopt;
    std::optional<jsonread::Json> root = jsonread::Parse(content);
    if (!root || !root->is_array()) return std::nullopt;
    return jsonread::Rows<T>(*root, parse);
}

}  // namespace

void ChatDataMgr::OnInitChatGreetingData(std::string_view content) {
    auto rows = ReadRows<ChatGreetingTable>(content, ParseChatGreetingTable);
    m_GreetStrList = rows ? std::move(*rows) : std::vector<ChatGreetingTable>{};
    if (!rows) engine::Log::Error("聊天室通知数据初始化失败");
}

void ChatDataMgr::OnInitChatConversationData(std::string_view content) {
    auto rows = ReadRows<ChatDataTable>(content, ParseChatDataTable);
    m_DialogueStrList = rows ? std::move(*rows) : std::vector<ChatDataTable>{};
    if (!rows) engine::Log::Error("聊天室数据初始化失败");
}

void ChatDataMgr::OnSetSingerList(const std::string& singer) {
    if (std::find(m_SingerList.begin(), m_SingerList.end(), singer) != m_SingerList.end()) return;
    // Stored before the broadcast, so a handler that reads SingerList already finds the new
    // singer.
    m_SingerList.push_back(singer);
    EventManager::OnChatSingerNotify.BroadCastEvent();
}

const ChatGreetingTable& ChatDataMgr::OnGetRandomGreetStr() {
    if (m_GreetStrList.empty()) {
        m_RandomGreetTable = ChatGreetingTable{};
    } else {
        int i = Tools::SysRandom(0, static_cast<int>(m_GreetStrList.size()));
        // A copy, so the returned reference does not point into the table; the next draw
        // overwrites it.
        m_RandomGreetTable = m_GreetStrList[static_cast<size_t>(i)];
    }
    return m_RandomGreetTable;
}

std::vector<ChatDataTable> ChatDataMgr::OnGetRandomData(int count) const {
    std::vector<ChatDataTable> out;
    std::vector<int> drawn;
    const int size = static_cast<int>(m_DialogueStrList.size());
    for (int k = 0; k < count; ++k) {
        int i = GetRandomIndex(drawn, size);
        // With 3 rows and a count of 5, the fourth draw gives -1 and three pairs are returned.
        if (i < 0) break;
        out.push_back(m_DialogueStrList[static_cast<size_t>(i)]);
    }
    return out;
}

int ChatDataMgr::GetRandomIndex(std::vector<int>& list, int count) {
    // The size shows that the indices are used up only while list holds distinct values below
    // count, as this method leaves it.
    if (count <= 0 || list.size() >= static_cast<size_t>(count)) return -1;
    // Fewer than count entries, so some index in range is still free and the draw ends.
    int i = 0;
    do {
        i = Tools::SysRandom(0, count);
    } while (std::find(list.begin(), list.end(), i) != list.end());
    list.push_back(i);
    return i;
}

}  // namespace dravo
