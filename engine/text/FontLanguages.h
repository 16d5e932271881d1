#pragma once
// The interface languages' fonts: each language's code, its BCP 47 tag and the family that writes
// it. Kept apart from the font files so that code which only names the language (the save) does
// not pull in font loading.
#include <cstddef>
#include <string>

namespace engine {

struct FontLanguage {
    const char* code;
    const char* tag;
    const char* family;
};

constexpr const char* kLatinFamily = "Noto Sans";  // Latin, Cyrillic and Vietnamese

extern const FontLanguage kFontLanguages[17];

// By interface code ("CHS") or tag ("zh-cn"); null for neither.
const FontLanguage* FindFontLanguage(const std::string& code);

}  // namespace engine
