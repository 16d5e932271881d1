#pragma once
// Turns one paragraph (no line breaks inside) into shaped runs: FriBidi gives each character its
// embedding level, Unicode scripts split it further, each run takes the first face of the chain that
// has its characters, and HarfBuzz shapes it (Arabic joins, Thai and Devanagari marks combine).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"

namespace engine {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color{1, 1, 1, 1};
    int size = 14;
};

// What itemising found for each character of a paragraph.
struct ParagraphItems {
    std::u32string text;
    std::vector<uint8_t> levels;       // bidi embedding level, odd = right to left
    std::vector<uint32_t> scripts;     // HarfBuzz script tag, common characters resolved to their neighbours
    std::vector<const FontFace*> faces;  // the regular face that has the character
    std::vector<uint16_t> styles;      // index into the style list
    uint8_t baseLevel = 0;             // 1 when the paragraph reads right to left
};

struct ShapedRun {
    size_t begin = 0, end = 0;  // characters of the paragraph
    uint8_t level = 0;
    uint32_t script = 0;
    const FontFace* face = nullptr;  // the face shaped with (the family's bold or italic where asked for)
    bool syntheticBold = false;       // bold asked for and the family has no bold face
    bool syntheticItalic = false;     // italic asked for and the family has no italic face
    uint16_t style = 0;
    std::vector<ShapedGlyph> glyphs;  // visual order; clusters are paragraph indices
    float width = 0;                   // pixels at the style's size

    bool RightToLeft() const { return (level & 1) != 0; }
};

class TextShaper {
public:
    // Extra advance of a thickened glyph, in em.
    static constexpr float kSyntheticBoldAdvance = 1.0f / 24.0f;

    TextShaper(const FontChain& chain, FontLibrary& library) : m_Chain(chain), m_Library(library) {}

    // styles[i] is the style of text[i]; an empty list means style 0 throughout.
    ParagraphItems Itemize(std::u32string text, std::vector<uint16_t> styles) const;
    // The runs of items [begin, end), shaped with that range alone as context. Trailing white space
    // takes the paragraph's level when asked (the end of a broken line).
    std::vector<ShapedRun> Shape(const ParagraphItems& items, size_t begin, size_t end,
                                 const std::vector<TextStyle>& styles, bool lineEnd = false) const;
    // Pixel advances per character (a cluster's advance on its first character).
    static std::vector<float> Advances(const ParagraphItems& items, const std::vector<ShapedRun>& runs,
                                       const std::vector<TextStyle>& styles);

private:
    const FontChain& m_Chain;
    FontLibrary& m_Library;
};

bool IsWhiteSpace(char32_t c);
// Ideographs, kana, hangul and full-width forms: a line may break between any two of them.
bool IsCjk(char32_t c);

}  // namespace engine
