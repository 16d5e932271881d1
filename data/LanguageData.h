#pragma once
// One interface text in every language ("Lang"). The field names are the LangType member names.
#include <optional>
#include <string>
#include <string_view>

#include "core/GlobalEnum.h"
#include "data/GameTables.h"
#include "data/JsonRead.h"

namespace dravo {

struct LanguageTable : BaseTable {
    std::string AR, DE, EN, SP, FR, IND, IT, JP, KR, PT, RU, TH, VN, CHS, CHT, TR, HI;

    // The text in that language.
    const std::string& Text(GlobalEnum::LangType lang) const;
    std::string& Text(GlobalEnum::LangType lang);
    // The text in the language a code ("JP") names; nothing when the code names no language.
    std::optional<std::string> Text(std::string_view langName) const;
};

LanguageTable ParseLanguageTable(const jsonread::Json& j);

}  // namespace dravo
