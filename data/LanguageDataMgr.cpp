/*
 * Holds the rows of the language table and answers lookups by row id and language code. OnInit has
 * to run before a lookup can find a row.
 */
#include "data/LanguageDataMgr.h"

#include "engine/log/Log.h"

namespace dravo {

void LanguageDataMgr::OnInit(std::string_view content) {
    // Cleared before the checks, so a failed load leaves no texts rather than the earlier ones.
    m_TableList.clear();
    if (content.empty()) return;
    std::optional<jsonread::Json> root = jsonread::Parse(content);
    if (!root || !root->is_array()) {
        // Every localised text would stay blank; say why.
        engine::Log::Error("语言表数据解析失败");
        return;
    }
    m_TableList = jsonread::Rows<LanguageTable>(*root, ParseLanguageTable);
}

const LanguageTable* LanguageDataMgr::GetTableById(int id) const {
    for (const LanguageTable& t : m_TableList)
        if (t.id == id) return &t;
    return nullptr;
}

std::optional<std::string> LanguageDataMgr::GetText(int id, std::string_view langName) const {
    const LanguageTable* t = GetTableById(id);
    if (!t) return std::nullopt;
    return t->Text(langName);
}

}  // namespace dravo
