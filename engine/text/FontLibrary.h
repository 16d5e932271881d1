#pragma once
// Finds font files through fontconfig (by file name, family or interface language), keeps every
// loaded face once, and builds the fallback chain a text uses: its own font first, then fonts for the
// other scripts, so a Latin text can still show Arabic, Thai, Devanagari or CJK characters.
#include <map>
#include <memory>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/FontFace.h"

namespace engine {

struct FontLocation {
    std::string path;
    int faceIndex = 0;
};

// The faces a text tries in order; bold[i], italic[i] and boldItalic[i] are the styled faces of
// regular[i]'s family, or null where it has none (the style is then drawn by thickening or slanting).
struct FontChain {
    std::string language;  // BCP 47 code handed to the shaper, empty when not known
    std::vector<std::shared_ptr<FontFace>> regular;
    std::vector<std::shared_ptr<FontFace>> bold;
    std::vector<std::shared_ptr<FontFace>> italic;
    std::vector<std::shared_ptr<FontFace>> boldItalic;

    bool Empty() const { return regular.empty(); }
    const FontFace* Primary() const { return regular.empty() ? nullptr : regular.front().get(); }
};

class FontLibrary {
public:
    // The fonts installed on the system.
    FontLibrary();
    // The fonts of the given folders, and the installed ones too when systemFonts is set.
    FontLibrary(const std::vector<std::string>& fontDirs, bool systemFonts);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library the engine's texts share.
    static FontLibrary& Shared();

    // The interface languages ("AR", "DE", "EN", ... "HI").
    static const std::vector<std::string>& LanguageCodes();
    // "JP" -> "ja", "CHS" -> "zh-cn"; empty for a code not listed.
    static std::string LanguageTag(const std::string& code);
    // The font name of one face of a file: "NotoSansCJK-Regular.ttc#2" (the file alone for face 0).
    static std::string FileFontName(const std::string& file, int faceIndex);

    // The interface language in force: an interface code ("CHS") or a BCP 47 code, empty for none.
    // Chains of fonts that are not a language's own (a family, a file, "Default") then fall back to
    // that language's font before any other and are shaped for that language, so a label that keeps
    // its template font still shows Chinese Han forms in Chinese, Korean in the Korean face, and so on.
    static void SetInterfaceLanguage(const std::string& code);
    static std::string InterfaceLanguage();
    // Moves whenever the interface language changes: layouts cached by font name are stale then.
    static uint64_t InterfaceGeneration();

    // A font file fontconfig knows by its file name ("NotoSans-Regular.ttf"), or nothing.
    std::optional<FontLocation> FindFile(const std::string& fileName) const;
    // The face of a family ("Noto Sans Arabic") in the weight asked for; nothing when fontconfig
    // has no face of that family (it never substitutes another family here).
    std::optional<FontLocation> FindFamily(const std::string& family, bool bold = false, bool italic = false) const;
    // The main font of an interface language ("JP") or a BCP 47 code ("ja").
    std::optional<FontLocation> FindForLanguage(const std::string& code) const;

    // A face, loaded once; null (logged once) when it cannot be read.
    std::shared_ptr<FontFace> Face(const FontLocation& where);
    // The fallback chain of a font name: a language code, a family, or a file name with an optional
    // face index ("NotoSansCJK-Regular.ttc#2"). "" and "Default" are the English chain; a name not found
    // is logged once and falls back to that chain too.
    std::shared_ptr<const FontChain> Chain(const std::string& font);
    // Last resort for a character no face of a chain has: whatever installed face fontconfig finds
    // for it, or null.
    std::shared_ptr<FontFace> FaceForCharacter(char32_t c);

private:
    struct Entry {
        std::string path;
        int faceIndex = 0;
    };
    void ListFiles();
    std::shared_ptr<FontFace> FaceLocked(const FontLocation& where);
    std::shared_ptr<FontChain> BuildChain(const std::string& font, const std::string& interfaceCode);
    std::shared_ptr<FontFace> NamedFace(const std::string& font);
    std::shared_ptr<FontChain> LanguageChain(const std::string& code);
    void AddFallbacks(FontChain& chain, const std::string& cjkFamily, const std::string& interfaceCode = {});
    void Append(FontChain& chain, const std::shared_ptr<FontFace>& face);

    void* m_Config = nullptr;  // FcConfig
    std::vector<Entry> m_Files;
    mutable std::recursive_mutex m_Mutex;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> m_Faces;
    std::map<std::pair<std::string, int>, bool> m_Failed;
    std::map<std::string, std::shared_ptr<FontChain>> m_Chains;
    std::map<char32_t, std::shared_ptr<FontFace>> m_CharFaces;
    // fontconfig's matching is slow and its answers do not change while the process runs.
    mutable std::map<std::tuple<std::string, bool, bool>, std::optional<FontLocation>> m_FamilyMatches;
};

}  // namespace engine
