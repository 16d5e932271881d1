/*
 * Turns one JSON row into a record with a text per language, and picks a text from it by enum
 * value or language code. Parsing writes through the same switch that later reads use, so JSON
 * key, enum member and field stay matched.
 */
#include "data/LanguageData.h"

namespace dravo {
using namespace jsonread;
using Lang = GlobalEnum::LangType;

std::string& LanguageTable::Text(Lang lang) {
    // Borrows the const overload so that the switch exists once; the cast is sound for a field
    // because this object is not const here.
    return const_cast<std::string&>(static_cast<const LanguageTable*>(this)->Text(lang));
}

const std::string& LanguageTable::Text(Lang lang) const {
    switch (lang) {
        case Lang::AR: return AR;
        case Lang::DE: return DE;
        case Lang::EN: return EN;
        case Lang::SP: return SP;
        case Lang::FR: return FR;
        case Lang::IND: return IND;
        case Lang::IT: return IT;
        case Lang::JP: return JP;
        case Lang::KR: return KR;
        case Lang::PT: return PT;
        case Lang::RU: return RU;
        case Lang::TH: return TH;
        case Lang::VN: return VN;
        case Lang::CHS: return CHS;
        case Lang::CHT: return CHT;
        case Lang::TR: return TR;
        case Lang::HI: return HI;
    }
    static const std::string none;
    return none;
}

std::optional<std::string> LanguageTable::Text(std::string_view langName) const {
    std::optional<Lang> lang = LangTypeFromString(std::string(langName));
    if (!lang) return std::nullopt;
    return Text(*lang);
}

LanguageTable ParseLanguageTable(const Json& j) {
    LanguageTable t;
    t.id = Int(j, "id");
    // Steps through the enum by number, so AR has to stay the first member, HI the last, and the
    // values between them without gaps.
    for (int i = static_cast<int>(Lang::AR); i <= static_cast<int>(Lang::HI); ++i) {
        Lang lang = static_cast<Lang>(i);
        t.Text(lang) = Str(j, ToString(lang));
    }
    return t;
}

}  // namespace dravo
