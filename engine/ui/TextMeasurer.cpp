/*
 * Breaks text into lines and measures them. LayoutText holds the line breaking and asks the given
 * measurer for widths, so another measurer can reuse it by supplying just Width and LineHeight.
 * Strings stay in UTF-8 throughout: SeqLen steps over whole characters, so that a cut never splits
 * one, and DecodeUtf8 yields the code points that the simple measurer counts.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>

namespace engine {
namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Byte length of the UTF-8 sequence starting at i (1 for a malformed byte).
size_t SeqLen(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A stray
    // continuation byte falls through to 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = SeqLen(s, i);
        char32_t cp;
        if (n == 1)
            cp = c < 0x80 ? c : 0xFFFD;
        else {
            // Keeps the payload bits of the lead byte, 0x0F for n = 3. The bytes E4 B8 AD give
            // 0x4, then 0x138, then 0x4E2D.
            cp = c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

TextBlock ITextMeasurer::Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize, bool,
                                bool, float wrapWidth, float lineSpacing) const {
    // Joined before breaking, so a word that spans two runs is still wrapped as one word.
    std::string text;
    for (const TextRun& r : runs) text += r.text;
    return LayoutText(*this, text, font, fontSize, wrapWidth, lineSpacing);
}

// At size 20 two Latin letters and one CJK ideograph measure 10 + 10 + 20 = 40. A malformed byte
// counts as one narrow character.
float SimpleTextMeasurer::Width(const std::string& utf8, const std::string&, int fontSize) const {
    float w = 0;
    for (char32_t c : DecodeUtf8(utf8)) w += (IsWide(c) ? 1.0f : 0.5f) * static_cast<float>(fontSize);
    return w;
}

float SimpleTextMeasurer::LineHeight(const std::string&, int fontSize) const { return 1.2f * static_cast<float>(fontSize); }

// Each pass of the outer loop takes one paragraph. Empty text gives one empty line, and a trailing
// line break adds an empty last line, so the block has at least one line.
TextBlock LayoutText(const ITextMeasurer& m, const std::string& text, const std::string& font, int fontSize,
                     float wrapWidth, float lineSpacing) {
    TextBlock block;
    auto width = [&](const std::string& s) { return m.Width(s, font, fontSize); };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0 || width(para) <= wrapWidth) {
            block.lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                // Next word with the spaces before it.
                size_t j = i;
                while (j < para.size() && para[j] == ' ') ++j;
                while (j < para.size() && para[j] != ' ') j += SeqLen(para, j);
                std::string piece = para.substr(i, j - i);
                if (width(line + piece) <= wrapWidth) {
                    line += piece;
                } else if (!line.empty()) {
                    // The spaces at a wrap are dropped. At size 10 and width 30 with the simple
                    // measurer, "ab cd" is 25 wide and " efg" would make it 45, so "ab cd" is
                    // pushed and the next line starts as "efg".
                    block.lines.push_back(line);
                    size_t lead = piece.find_first_not_of(' ');
                    line = lead == std::string::npos ? std::string() : piece.substr(lead);
                } else {
                    line = piece.substr(piece.find_first_not_of(' ') == std::string::npos ? 0 : piece.find_first_not_of(' '));
                }
                // A word wider than the box breaks between characters.
                while (width(line) > wrapWidth && line.size() > 1) {
                    size_t cut = 0, k = 0;
                    while (k < line.size()) {
                        size_t n = SeqLen(line, k);
                        // The first character is taken even if it is too wide, so each cut makes
                        // progress. With characters 5 wide and a width of 12, "abc" is cut after
                        // "ab".
                        if (k > 0 && width(line.substr(0, k + n)) > wrapWidth) break;
                        k += n;
                        cut = k;
                    }
                    // A single character wider than the box stays whole; without this exit the
                    // loop would never end.
                    if (cut == 0 || cut >= line.size()) break;
                    block.lines.push_back(line.substr(0, cut));
                    line = line.substr(cut);
                }
                i = j;
            }
            block.lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (const std::string& l : block.lines) block.width = std::max(block.width, width(l));
    block.height = static_cast<float>(block.lines.size()) * m.LineHeight(font, fontSize) * lineSpacing;
    return block;
}

}  // namespace engine
