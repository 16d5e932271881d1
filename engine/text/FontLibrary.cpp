/*
 * Resolves font names to files through fontconfig, files to loaded faces, and faces to fallback
 * chains. Chain() is the main path: it picks the first face by name, appends the fallbacks for
 * other scripts, and caches the result. The caches share one recursive mutex, because building a
 * chain under the lock calls lookups that lock again. Misses are cached like hits, so a missing
 * family or unreadable face is not searched for at every call.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/text/FontLanguages.h"

namespace engine {
namespace {

// The scripts a chain can always fall back to, after its own font.
const char* const kFallbackFamilies[] = {kLatinFamily, "Noto Sans Arabic", "Noto Sans Thai", "Noto Sans Devanagari"};

// The language whose own face a face is, for faces that serve one language only (the Latin face
// serves many, so it has none).
const FontLanguage* OwnLanguageOf(const FontFace& face) {
    // A "Noto Sans CJK KR" face gives the KR entry. The shared Latin family is skipped, since the
    // first match in the table would wrongly tie it to German.
    for (const FontLanguage& l : kFontLanguages)
        if (std::string_view(l.family) != kLatinFamily && face.Family() == l.family) return &l;
    return nullptr;
}

// The cast matters: tolower is undefined for negative values, which non-ASCII bytes are where char
// is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Searches the whole name, not just its end, because a face index such as "#2" may follow the
// extension.
bool LooksLikeFile(const std::string& name) {
    std::string l = Lower(name);
    for (const char* ext : {".ttf", ".otf", ".ttc", ".otc"})
        if (l.find(ext) != std::string::npos) return true;
    return false;
}

// Takes ownership of pattern and destroys it whatever the outcome. FcFontMatch returns the nearest
// font it has, not only an exact one, so the family and style of the answer are checked here; an
// empty family accepts any.
std::optional<FontLocation> MatchPattern(FcConfig* config, FcPattern* pattern, const std::string& family, bool bold,
                                         bool italic = false) {
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<FontLocation> found;
    if (match) {
        bool familyOk = family.empty();
        FcChar8* fam = nullptr;
        // A font can carry several family names, for instance localised ones; one equal name,
        // ignoring case, is enough.
        for (int i = 0; !familyOk && FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            familyOk = Lower(reinterpret_cast<const char*>(fam)) == Lower(family);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Only a style that was asked for is checked. Demibold passes as bold and oblique as
        // italic, while a regular request also accepts a family's bold face.
        bool weightOk = (!bold || weight >= FC_WEIGHT_DEMIBOLD) && (!italic || slant != FC_SLANT_ROMAN);
        FcChar8* file = nullptr;
        int index = 0;
        if (familyOk && weightOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = FontLocation{reinterpret_cast<const char*>(file), index};
        }
        // The file name points into match, so it had to be copied into found before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FontLibrary::FontLibrary() {
    m_Config = FcInitLoadConfigAndFonts();
    if (!m_Config) Log::Error("fontconfig could not be initialised; texts have no fonts");
    ListFiles();
}

FontLibrary::FontLibrary(const std::vector<std::string>& fontDirs, bool systemFonts) {
    // FcConfigCreate starts without any fonts, so without systemFonts only the folders added below
    // are seen.
    FcConfig* config = systemFonts ? FcInitLoadConfigAndFonts() : FcConfigCreate();
    m_Config = config;
    if (!config) {
        Log::Error("fontconfig could not be initialised; texts have no fonts");
        return;
    }
    // A bare configuration has no cache folder; the user's own serves.
    if (!systemFonts)
        FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>("<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>"),
            FcFalse);
    for (const std::string& dir : fontDirs)
        if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str())))
            Log::Warning("Font folder not read: " + dir);
    ListFiles();
}

void FontLibrary::ListFiles() {
    FcConfig* config = static_cast<FcConfig*>(m_Config);
    if (!config) return;
    // An empty pattern matches every font; the object set limits what is returned to the file and
    // face index.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    if (FcFontSet* set = FcFontList(config, all, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            m_Files.push_back({reinterpret_cast<const char*>(file), index});
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    // The order makes FindFile repeatable: when two folders hold the same file name, the lower
    // path wins, and within a file the lowest face index comes first.
    std::sort(m_Files.begin(), m_Files.end(),
              [](const Entry& a, const Entry& b) { return a.path != b.path ? a.path < b.path : a.faceIndex < b.faceIndex; });
}

FontLibrary::~FontLibrary() {
    if (m_Config) FcConfigDestroy(static_cast<FcConfig*>(m_Config));
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

// Writes the form NamedFace() parses, so the result can be passed to Chain() as a font name.
std::string FontLibrary::FileFontName(const std::string& file, int faceIndex) {
    return faceIndex == 0 ? file : file + "#" + std::to_string(faceIndex);
}

std::optional<FontLocation> FontLibrary::FindFile(const std::string& fileName) const {
    namespace fs = std::filesystem;
    for (const Entry& e : m_Files)
        if (fs::path(e.path).filename() == fileName) return FontLocation{e.path, e.faceIndex};
    return std::nullopt;
}

std::optional<FontLocation> FontLibrary::FindFamily(const std::string& family, bool bold, bool italic) const {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_Config || family.empty()) return std::nullopt;
    auto key = std::make_tuple(family, bold, italic);
    // A stored nullopt is a hit too: it records that the family was not found.
    if (auto it = m_FamilyMatches.find(key); it != m_FamilyMatches.end()) return it->second;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(p, FC_WIDTH, FC_WIDTH_NORMAL);
    // MatchPattern destroys p, so it must not be used after this call.
    std::optional<FontLocation> found = MatchPattern(static_cast<FcConfig*>(m_Config), p, family, bold, italic);
    m_FamilyMatches.emplace(std::move(key), found);
    return found;
}

std::optional<FontLocation> FontLibrary::FindForLanguage(const std::string& code) const {
    const FontLanguage* l = FindFontLanguage(code);
    if (!l) return std::nullopt;
    if (auto f = FindFamily(l->family)) return f;
    // The preferred family is not installed: whatever face covers the language.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_Config) return std::nullopt;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(l->tag));
    FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    return MatchPattern(static_cast<FcConfig*>(m_Config), p, "", false);
}

// Takes the lock for outside callers; the chain code, which already holds it, goes straight to
// FaceLocked().
std::shared_ptr<FontFace> FontLibrary::Face(const FontLocation& where) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return FaceLocked(where);
}

// The caller must hold m_Mutex. The same path and index give the same object, which Append()
// relies on to spot duplicates.
std::shared_ptr<FontFace> FontLibrary::FaceLocked(const FontLocation& where) {
    auto key = std::make_pair(where.path, where.faceIndex);
    if (auto it = m_Faces.find(key); it != m_Faces.end()) return it->second;
    // A location that failed once is not read again, which also keeps its warning to a single
    // line.
    if (m_Failed.count(key)) return nullptr;
    std::string error;
    auto face = FontFace::Load(where.path, where.faceIndex, &error);
    if (!face) {
        m_Failed[key] = true;
        Log::Warning("Font face not loaded: " + error);
        return nullptr;
    }
    m_Faces[key] = face;
    return face;
}

// Adds a face once and keeps the four lists parallel: one push to regular goes with one push to
// each styled list, null where no such face exists. Breaking this would pair a face with another
// family's styles.
void FontLibrary::Append(FontChain& chain, const std::shared_ptr<FontFace>& face) {
    if (!face) return;
    for (const auto& f : chain.regular)
        if (f == face) return;
    chain.regular.push_back(face);
    auto styled = [&](bool bold, bool italic) -> std::shared_ptr<FontFace> {
        if (face->IsBold() == bold && face->IsItalic() == italic) return face;
        auto loc = FindFamily(face->Family(), bold, italic);
        std::shared_ptr<FontFace> f = loc ? FaceLocked(*loc) : nullptr;
        // The loaded face has the last word on style. Asking for plain italic may bring back a
        // bold italic, since the matcher ignores unrequested weight; that one is rejected here.
        return f && f->IsBold() == bold && f->IsItalic() == italic ? f : nullptr;
    };
    // The other style is kept from the face itself, so if the chain's font is already italic, its
    // bold entry is a bold italic.
    chain.bold.push_back(styled(true, face->IsItalic()));
    chain.italic.push_back(styled(face->IsBold(), true));
    chain.boldItalic.push_back(styled(true, true));
}

void FontLibrary::AddFallbacks(FontChain& chain, const std::string& cjkFamily, const std::string& interfaceCode) {
    // The interface language's own font first: a character several faces have (a Han character)
    // takes that language's forms.
    std::string cjk = cjkFamily;
    if (const FontLanguage* l = interfaceCode.empty() ? nullptr : FindFontLanguage(interfaceCode)) {
        if (auto loc = FindForLanguage(l->code)) Append(chain, FaceLocked(*loc));
        // A CJK interface language overrides the caller's CJK family. With "CHT" the last step
        // looks for "Noto Sans CJK TC"; if that was already appended above, Append() drops the
        // repeat, and no other region's Han forms are added.
        if (std::string(l->family).find("CJK") != std::string::npos) cjk = l->family;
    }
    for (const char* family : kFallbackFamilies)
        if (auto loc = FindFamily(family)) Append(chain, FaceLocked(*loc));
    if (auto loc = FindFamily(cjk)) Append(chain, FaceLocked(*loc));
}

// The code must be in the language table, as the entry is used without a null check. BuildChain()
// passes either a code it has just looked up or "EN".
std::shared_ptr<FontChain> FontLibrary::LanguageChain(const std::string& code) {
    const FontLanguage* l = FindFontLanguage(code);
    auto chain = std::make_shared<FontChain>();
    chain->language = l->tag;
    if (auto loc = FindForLanguage(code)) Append(*chain, FaceLocked(*loc));
    // A CJK language falls back to its own family, so KR keeps Korean forms; others, such as FR,
    // take the Japanese one.
    std::string cjk = std::string(l->family).find("CJK") != std::string::npos ? l->family : "Noto Sans CJK JP";
    AddFallbacks(*chain, cjk);
    return chain;
}

// A name without a font extension is a family. Otherwise "NotoSansCJK-Regular.ttc#2" splits into
// the file name and index 2, and a name without "#" means face 0.
std::shared_ptr<FontFace> FontLibrary::NamedFace(const std::string& font) {
    if (!LooksLikeFile(font)) {
        auto loc = FindFamily(font);
        return loc ? FaceLocked(*loc) : nullptr;
    }
    std::string name = font;
    int index = 0;
    if (size_t hash = font.rfind('#'); hash != std::string::npos) {
        name = font.substr(0, hash);
        index = std::atoi(font.c_str() + hash + 1);
    }
    // An absolute path skips the file list, so it also works for files fontconfig does not know.
    if (std::filesystem::path(name).is_absolute()) return FaceLocked({name, index});
    // Only the path comes from the list; the face index is the one written in the name.
    if (auto loc = FindFile(name)) return FaceLocked({loc->path, index});
    return nullptr;
}

std::shared_ptr<FontChain> FontLibrary::BuildChain(const std::string& font, const std::string& interfaceCode) {
    if (FindFontLanguage(font)) return LanguageChain(font);
    const bool isDefault = font.empty() || font == "Default";
    // With an interface language set, the default goes on below instead: the English face still
    // leads, but that language's font comes next and the text is shaped for it.
    if (isDefault && interfaceCode.empty()) return LanguageChain("EN");

    std::shared_ptr<FontFace> primary;
    if (isDefault) {
        if (auto loc = FindForLanguage("EN")) primary = FaceLocked(*loc);
    } else {
        primary = NamedFace(font);
    }
    if (!primary) {
        Log::Warning("Font \"" + font + "\" not found; using the default fonts");
        return interfaceCode.empty() ? LanguageChain("EN") : BuildChain("Default", interfaceCode);
    }
    auto chain = std::make_shared<FontChain>();
    Append(*chain, primary);
    std::string family = primary->Family();
    // A CJK primary names its own family as the CJK fallback too, so a Korean font is not followed
    // by Japanese forms unless the interface language asks for them.
    AddFallbacks(*chain, family.find("CJK") != std::string::npos ? family : "Noto Sans CJK JP", interfaceCode);
    // A language's own face is shaped for its language (its Han forms stay its own); a face that
    // serves many languages for the interface's.
    if (const FontLanguage* own = OwnLanguageOf(*primary))
        chain->language = own->tag;
    else if (!interfaceCode.empty())
        chain->language = LanguageTag(interfaceCode);
    return chain;
}

std::shared_ptr<const FontChain> FontLibrary::Chain(const std::string& font) {
    // A language's own chain is the same in every interface language; the others follow it.
    const std::string interfaceCode = FindFontLanguage(font) ? std::string() : InterfaceLanguage();
    // The separator is a control character, so a font name and a code cannot run together into
    // another font's key.
    const std::string key = interfaceCode.empty() ? font : font + '\x1F' + interfaceCode;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (auto it = m_Chains.find(key); it != m_Chains.end()) return it->second;
    // Uses the same interfaceCode as the key. Reading the language again here could store a chain
    // under the wrong language if it changed in between.
    auto chain = BuildChain(font, interfaceCode);
    if (chain->Empty()) Log::Error("No font for \"" + font + "\"; its texts show nothing");
    // Empty chains are stored as well, so the error above appears once per key.
    m_Chains[key] = chain;
    return chain;
}

std::shared_ptr<FontFace> FontLibrary::FaceForCharacter(char32_t c) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Null is a valid cached answer: no usable face was found for this character.
    if (auto it = m_CharFaces.find(c); it != m_CharFaces.end()) return it->second;
    std::shared_ptr<FontFace> face;
    if (m_Config) {
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, c);
        FcPattern* p = FcPatternCreate();
        FcPatternAddCharSet(p, FC_CHARSET, set);
        // The pattern keeps its own reference to the set, so this one can be released.
        FcCharSetDestroy(set);
        if (auto loc = MatchPattern(static_cast<FcConfig*>(m_Config), p, "", false)) {
            face = FaceLocked(*loc);
            // fontconfig offers its closest font even if that lacks the character, so the face
            // itself is asked.
            if (face && !face->HasGlyph(c)) face = nullptr;
        }
    }
    m_CharFaces[c] = face;
    return face;
}

}  // namespace engine
