/*
 * Maps a language code to a font file and a face in it. The constructor fills the list with the
 * defaults and lookups scan it, so a list given to SetList replaces the defaults as a whole.
 */
#include "data/LanguageMgr.h"

#include "core/GlobalEnum.h"

namespace dravo {

namespace {
constexpr const char* kLatin = "NotoSans-Regular.ttf";  // Latin, Cyrillic and Vietnamese
constexpr const char* kCjk = "NotoSansCJK-Regular.ttc";
// Faces of the CJK collection: 0 JP, 1 KR, 2 SC, 3 TC; each carries its region's glyph forms.
}  // namespace

std::vector<FontAsset> LanguageMgr::DefaultFonts() {
    using L = GlobalEnum::LangType;
    // The name is the enum member's own ToString spelling, which is what a lookup has to pass.
    auto font = [](L lang, const char* file, int face = 0) { return FontAsset{ToString(lang), file, face}; };
    return {
        font(L::AR, "NotoSansArabic-Regular.ttf"),
        font(L::DE, kLatin),
        font(L::EN, kLatin),
        font(L::SP, kLatin),
        font(L::FR, kLatin),
        font(L::IND, kLatin),
        font(L::IT, kLatin),
        font(L::JP, kCjk, 0),
        font(L::KR, kCjk, 1),
        font(L::PT, kLatin),
        font(L::RU, kLatin),
        font(L::TH, "NotoSansThai-Regular.ttf"),
        font(L::VN, kLatin),
        font(L::CHS, kCjk, 2),
        font(L::CHT, kCjk, 3),
        font(L::TR, kLatin),
        font(L::HI, "NotoSansDevanagari-Regular.ttf"),
    };
}

LanguageMgr::LanguageMgr() : m_List(DefaultFonts()) {}

// The result points into m_List, so it must not be kept across a SetList.
const FontAsset* LanguageMgr::OnGetFont(std::string_view langType) const {
    for (const FontAsset& f : m_List)
        if (f.name == langType) return &f;
    return nullptr;
}

}  // namespace dravo
