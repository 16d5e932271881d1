/*
 * Maps the interface languages between code, tag and font family, and holds the one interface
 * language of the process. Lookups share a linear search over a fixed table. Setting the language
 * stores its table code under a mutex and moves a counter, which a cache can compare without
 * taking the lock.
 */
#include "engine/text/FontLanguages.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace engine {

const FontLanguage kFontLanguages[17] = {
    {"AR", "ar", "Noto Sans Arabic"}, {"DE", "de", kLatinFamily}, {"EN", "en", kLatinFamily},
    {"SP", "es", kLatinFamily},       {"FR", "fr", kLatinFamily}, {"IND", "id", kLatinFamily},
    {"IT", "it", kLatinFamily},       {"JP", "ja", "Noto Sans CJK JP"}, {"KR", "ko", "Noto Sans CJK KR"},
    {"PT", "pt", kLatinFamily},       {"RU", "ru", kLatinFamily}, {"TH", "th", "Noto Sans Thai"},
    {"VN", "vi", kLatinFamily},       {"CHS", "zh-cn", "Noto Sans CJK SC"}, {"CHT", "zh-tw", "Noto Sans CJK TC"},
    {"TR", "tr", kLatinFamily},       {"HI", "hi", "Noto Sans Devanagari"},
};

// The match is exact and case-sensitive: "CHS" and "zh-cn" give the same entry, "chs" gives null.
// The pointer leads into the static table, so it never dangles.
const FontLanguage* FindFontLanguage(const std::string& code) {
    for (const FontLanguage& l : kFontLanguages)
        if (code == l.code || code == l.tag) return &l;
    return nullptr;
}

namespace {

// The interface language is the process's, like a system locale: every library reads it.
struct InterfaceState {
    std::mutex mutex;
    std::string code;  // an interface code ("CHS"), empty for none
    std::atomic<uint64_t> generation{0};
};

// Built on first use, so it is ready even when called during static initialisation.
InterfaceState& Interface() {
    static InterfaceState state;
    return state;
}

}  // namespace

const std::vector<std::string>& FontLibrary::LanguageCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> v;
        for (const FontLanguage& l : kFontLanguages) v.push_back(l.code);
        return v;
    }();
    return codes;
}

void FontLibrary::SetInterfaceLanguage(const std::string& code) {
    const FontLanguage* l = FindFontLanguage(code);
    InterfaceState& state = Interface();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Both spellings are stored as the code: after "zh-cn", setting "CHS" changes nothing and
    // leaves the generation alone. An unknown code clears the language.
    const std::string canonical = l ? l->code : "";
    if (state.code == canonical) return;
    state.code = canonical;
    ++state.generation;
}

std::string FontLibrary::InterfaceLanguage() {
    InterfaceState& state = Interface();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.code;
}

uint64_t FontLibrary::InterfaceGeneration() { return Interface().generation.load(); }

std::string FontLibrary::LanguageTag(const std::string& code) {
    const FontLanguage* l = FindFontLanguage(code);
    return l ? l->tag : std::string();
}

}  // namespace engine
