#pragma once
// One face of a font file, loaded for shaping (HarfBuzz, in font units so one shaping serves every
// size) and, on first use, for rasterising (FreeType). The libraries stay inside FontFace.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One glyph as shaped: advances and offsets in em (multiply by the pixel size).
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // index of the first code point of its cluster in the shaped text
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;  // upwards, as fonts measure
};

// Coverage of one glyph: 8-bit alpha, top row first; bearings from the pen position in pixels
// (left, and up to the top row).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> alpha;
};

class FontFace {
public:
    // Nothing, and a reason, when the file or the face in it cannot be read.
    static std::shared_ptr<FontFace> Load(const std::string& path, int faceIndex, std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Path() const { return m_Path; }
    int FaceIndex() const { return m_FaceIndex; }
    const std::string& Family() const { return m_Family; }
    bool IsBold() const { return m_Bold; }
    bool IsItalic() const { return m_Italic; }

    bool HasGlyph(char32_t c) const;
    // Vertical metrics in em: ascender above the baseline, descender below it (positive), gap.
    float Ascender() const { return m_Ascender; }
    float Descender() const { return m_Descender; }
    float LineGap() const { return m_LineGap; }
    float LineHeight() const { return m_Ascender + m_Descender + m_LineGap; }

    // Shapes text[start, start + count) with the whole text as context. script is an ISO 15924 tag
    // as HarfBuzz spells it (0 to guess); language a BCP 47 code or empty. Glyphs come in visual order
    // (right to left runs reversed), clusters are indices into text.
    void Shape(const std::u32string& text, size_t start, size_t count, bool rightToLeft, uint32_t script,
               const std::string& language, std::vector<ShapedGlyph>& out) const;

    // Renders one glyph at a pixel size; bold thickens the outline, italic slants it. False when the
    // glyph cannot be rendered (the bitmap is then empty).
    bool Rasterize(uint32_t glyph, int pixelSize, bool bold, bool italic, GlyphBitmap& out) const;

    struct Impl;

private:
    FontFace() = default;

    std::string m_Path;
    int m_FaceIndex = 0;
    std::string m_Family;
    bool m_Bold = false;
    bool m_Italic = false;
    float m_Ascender = 0.8f;
    float m_Descender = 0.2f;
    float m_LineGap = 0;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
