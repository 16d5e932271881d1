#pragma once
// The interface texts in every language, from the packaged table "Lang".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/LanguageData.h"

namespace dravo {

class LanguageDataMgr : public SingletonData<LanguageDataMgr> {
public:
    LanguageDataMgr() = default;

    // Replaces the texts with those of the table; an empty text leaves no texts.
    void OnInit(std::string_view content);
    // The first row with that id, or nothing. Valid until the next OnInit.
    const LanguageTable* GetTableById(int id) const;
    // Row id's text in the language the code names; nothing when the row is missing or the code
    // names no language (the caller then keeps its text).
    std::optional<std::string> GetText(int id, std::string_view langName) const;

    const std::vector<LanguageTable>& TableList() const { return m_TableList; }

private:
    std::vector<LanguageTable> m_TableList;
};

}  // namespace dravo
