#pragma once
// The font of each interface language, found by the language's code ("EN", "JP"...).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"

namespace dravo {

// A font file (as fontconfig knows it: fonts-noto-core, fonts-noto-cjk) named by its language code.
struct FontAsset {
    std::string name;  // language code
    std::string file;  // font file name
    int faceIndex = 0; // face inside a collection (.ttc)
};

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    LanguageMgr();

    // The font whose name is exactly langType, or nothing (the caller keeps its font).
    const FontAsset* OnGetFont(std::string_view langType) const;

    const std::vector<FontAsset>& List() const { return m_List; }
    // The scene may bring fonts of its own.
    void SetList(std::vector<FontAsset> list) { m_List = std::move(list); }

    // One font per language, in LangType order.
    static std::vector<FontAsset> DefaultFonts();

private:
    std::vector<FontAsset> m_List;
};

}  // namespace dravo
