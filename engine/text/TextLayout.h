#pragma once
// Lays out styled text: paragraphs at their own line breaks, lines broken to a width (after spaces,
// between CJK characters, and between clusters where a word alone is too wide, as Thai needs), runs
// reordered for right-to-left reading, lines aligned in a box. Coordinates are pixels with y down
// from the top-left corner of the box; a glyph's position is its pen point on the baseline.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    float wrapWidth = 0;  // 0: lines break only at their own line breaks
    float boxWidth = 0;   // for alignment; 0 takes the wrap width, or the widest line
    float boxHeight = 0;  // for vertical alignment; 0 puts the text at the top
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1.0f;
    bool truncate = false;  // drop the lines below boxHeight
    bool bold = false;    // the style of text outside any markup
    bool italic = false;
    Color color{1, 1, 1, 1};
};

struct LayoutGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;
    float x = 0, y = 0;
    int pixelSize = 0;
    bool syntheticBold = false;    // thicken when drawing
    bool syntheticItalic = false;  // slant when drawing
    Color color{1, 1, 1, 1};
    uint32_t cluster = 0;  // index of its first character in the laid-out text
};

struct LayoutLine {
    size_t begin = 0, end = 0;  // characters of the text, the line break excluded
    float x = 0;                // left edge after alignment
    float top = 0;
    float baseline = 0;
    float width = 0;            // trailing spaces excluded
    float height = 0;           // line advance
    size_t firstGlyph = 0, glyphCount = 0;
    bool rightToLeft = false;   // the paragraph's direction
};

struct TextLayoutResult {
    std::u32string text;  // the characters laid out (markup taken out)
    std::vector<LayoutGlyph> glyphs;
    std::vector<LayoutLine> lines;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines

    // The characters of a line as UTF-8.
    std::string LineText(size_t line) const;
};

class TextLayouter {
public:
    explicit TextLayouter(FontLibrary& library = FontLibrary::Shared()) : m_Library(library) {}

    // runs: styled runs as the rich-text parser gives them; a run without a size uses fontSize.
    TextLayoutResult Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize,
                            const TextLayoutOptions& options = {}) const;
    TextLayoutResult Layout(const std::string& utf8, const std::string& font, int fontSize,
                            const TextLayoutOptions& options = {}) const;

    // Width of one unbroken line in em of the font size (plain style), and the line height in em.
    float LineWidthEm(const std::string& utf8, const std::string& font) const;
    float LineHeightEm(const std::string& font) const;

    FontLibrary& Library() const { return m_Library; }

private:
    FontLibrary& m_Library;
};

std::string EncodeUtf8(const std::u32string& s);

}  // namespace engine
