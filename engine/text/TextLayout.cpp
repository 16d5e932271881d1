/*
 * Turns styled runs into positioned glyphs. The runs are decoded into one text with a style index
 * per character, cut into paragraphs at line feeds, and each paragraph is itemised and shaped once
 * to find its line breaks. The resulting lines are shaped again, put in visual order and appended
 * to the shared glyph list, so a line owns a contiguous range of it. Truncation and alignment come
 * last, because they need the finished line sizes. The em queries at the end use the same font
 * chain, without wrapping.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

// Closing punctuation stays on the line of the character before it; opening punctuation with the
// character after it.
bool NoBreakBefore(char32_t c) {
    static const std::u32string chars = U"、。，．：；？！）」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜・!),.:;?]}";
    return chars.find(c) != std::u32string::npos;
}
bool NoBreakAfter(char32_t c) {
    static const std::u32string chars = U"（「『【〔〈《([{";
    return chars.find(c) != std::u32string::npos;
}

// Line and paragraph separators end paragraphs too; a tab shows as a space and other control
// characters show nothing (fonts draw them as boxes). Zero: leave the character out.
char32_t Shown(char32_t c) {
    // A carriage return falls under the control characters below and is dropped, so "\r\n" ends
    // one paragraph, not two.
    if (c == 0x2028 || c == 0x2029) return '\n';
    if (c == '\t') return ' ';
    if ((c < 0x20 && c != '\n') || c == 0x7F) return 0;
    return c;
}

struct Paragraph {
    size_t begin = 0, end = 0;  // in the whole text
};

// Reorders runs for display: from the highest level down to the lowest odd one, every sequence of
// runs at that level or above is reversed.
std::vector<const ShapedRun*> VisualOrder(const std::vector<ShapedRun>& runs) {
    // The result points into the given runs, so that vector must outlive it and must not be
    // resized meanwhile.
    std::vector<const ShapedRun*> order;
    for (const ShapedRun& r : runs) order.push_back(&r);
    if (order.empty()) return order;
    uint8_t maxLevel = 0, minOdd = 255;
    for (const ShapedRun& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // No odd level was found, so the lowest level to reverse at becomes 1. With all runs at level
    // 0 the loop below then does nothing.
    if (minOdd == 255) minOdd = 1;
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses B C D, and
    // the order becomes A D C B E. Going from high to low turns nested left-to-right parts back to
    // their own reading order.
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
        for (size_t i = 0; i < order.size();) {
            if (order[i]->level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && order[j]->level >= level) ++j;
            std::reverse(order.begin() + static_cast<ptrdiff_t>(i), order.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

}  // namespace

// Writes one to four bytes by the size of the code point: U+3042 becomes E3 81 82. The reserve is
// only a lower bound, as it counts one byte per character.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string TextLayoutResult::LineText(size_t line) const {
    if (line >= lines.size()) return {};
    return EncodeUtf8(text.substr(lines[line].begin, lines[line].end - lines[line].begin));
}

TextLayoutResult TextLayouter::Layout(const std::string& utf8, const std::string& font, int fontSize,
                                      const TextLayoutOptions& options) const {
    TextRun run;
    run.text = utf8;
    return Layout(std::vector<TextRun>{run}, font, fontSize, options);
}

TextLayoutResult TextLayouter::Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize,
                                      const TextLayoutOptions& options) const {
    TextLayoutResult result;
    auto chain = m_Library.Chain(font);
    TextShaper shaper(*chain, m_Library);

    // One style per markup run; line feeds end paragraphs.
    std::vector<TextStyle> styles;
    // Runs parallel to result.text: both grow together, after left-out characters are skipped, so
    // one index serves both.
    std::vector<uint16_t> styleOf;
    for (const TextRun& r : runs) {
        TextStyle s;
        s.bold = r.bold || options.bold;
        s.italic = r.italic || options.italic;
        s.color = r.color.value_or(options.color);
        s.size = std::max(1, r.size.value_or(fontSize));
        // Style indices are 16 bits wide. From the 65537th run on, no style is added and the runs
        // share the last one, so an index never points past the vector.
        uint16_t index = static_cast<uint16_t>(std::min<size_t>(styles.size(), 0xFFFF));
        if (styles.size() < 0x10000) styles.push_back(s);
        for (char32_t c : DecodeUtf8(r.text)) {
            c = Shown(c);
            if (c == 0) continue;
            result.text.push_back(c);
            styleOf.push_back(index);
        }
    }
    // Without runs there is still one empty paragraph, and its line takes its height from a style,
    // so at least one must exist.
    if (styles.empty()) {
        TextStyle s;
        s.bold = options.bold;
        s.italic = options.italic;
        s.color = options.color;
        s.size = std::max(1, fontSize);
        styles.push_back(s);
    }
    // Line metrics come from the chain's first face alone, so a fallback face for some characters
    // does not change the spacing of lines.
    const FontFace* primary = chain->Primary();
    const float asc = primary ? primary->Ascender() : 0.8f;
    const float desc = primary ? primary->Descender() : 0.2f;
    const float gap = primary ? primary->LineGap() : 0.0f;

    std::vector<Paragraph> paragraphs;
    // There is one paragraph more than there are line feeds: "a\n" gives [0, 1) and the empty [2,
    // 2), so a final line feed still adds a line.
    for (size_t start = 0;;) {
        size_t nl = result.text.find(U'\n', start);
        paragraphs.push_back({start, nl == std::u32string::npos ? result.text.size() : nl});
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    float top = 0;
    for (const Paragraph& para : paragraphs) {
        const size_t n = para.end - para.begin;
        ParagraphItems items = shaper.Itemize(
            result.text.substr(para.begin, n),
            std::vector<uint16_t>(styleOf.begin() + static_cast<ptrdiff_t>(para.begin),
                                  styleOf.begin() + static_cast<ptrdiff_t>(para.end)));
        // This shaping measures the unwrapped paragraph, and is used as it stands when the
        // paragraph stays on one line.
        std::vector<ShapedRun> whole = shaper.Shape(items, 0, n, styles, true);

        // Line starts: greedy, at the last break opportunity that fits.
        std::vector<size_t> starts{0};
        if (options.wrapWidth > 0 && n > 0) {
            std::vector<float> adv = TextShaper::Advances(items, whole, styles);
            // Running sums make the width of characters [a, b) simply prefix[b] - prefix[a], so
            // the break search needs no summing of its own.
            std::vector<float> prefix(n + 1, 0.0f);
            for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + adv[i];
            // A break inside a cluster would tear apart characters drawn as one unit, such as a
            // letter and its mark. Only indices where a shaped glyph's cluster begins are marked,
            // besides both ends.
            std::vector<bool> clusterStart(n + 1, false);
            clusterStart[0] = clusterStart[n] = true;
            for (const ShapedRun& r : whole)
                for (const ShapedGlyph& g : r.glyphs)
                    if (g.cluster < n) clusterStart[g.cluster] = true;
            const std::u32string& t = items.text;
            // Tells whether a line may start at i, which must be at least 1 since the character
            // before it is read. After spaces the line starts at the first visible character, so
            // the spaces stay on the line above.
            auto canBreak = [&](size_t i) {
                bool prevSpace = IsWhiteSpace(t[i - 1]), curSpace = IsWhiteSpace(t[i]);
                if (prevSpace) return !curSpace;
                // After a hyphen inside a word ("well-known"), never after a minus sign ("-5").
                if (t[i - 1] == '-' && i >= 2 && !IsWhiteSpace(t[i - 2]) && !curSpace && !(t[i] >= '0' && t[i] <= '9'))
                    return true;
                return clusterStart[i] && !curSpace && (IsCjk(t[i]) || IsCjk(t[i - 1])) && !NoBreakBefore(t[i]) &&
                       !NoBreakAfter(t[i - 1]);
            };
            size_t start = 0;
            while (start < n) {
                size_t end = n, lastBreak = 0;
                // For "ab cd" at 10 pixels a character and a wrap width of 35, index 3 is recorded
                // as a break, then its end at 40 exceeds the width. The line becomes "ab " and the
                // next starts at "cd".
                for (size_t i = start; i < n; ++i) {
                    if (i > start && canBreak(i)) lastBreak = i;
                    // The first character is accepted however wide it is, so that a line cannot be
                    // empty. White space may hang over the edge, as it is not counted in the
                    // line's width.
                    if (i == start || IsWhiteSpace(t[i]) || prefix[i + 1] - prefix[start] <= options.wrapWidth + 1e-3f)
                        continue;
                    if (lastBreak > start) {
                        end = lastBreak;
                    } else {
                        // No opportunity on the line: break between clusters.
                        size_t k = i;
                        while (k > start && !clusterStart[k]) --k;
                        // The first cluster alone is too wide, so the line ends after that cluster
                        // instead. Without this, end would equal start and the loop would not
                        // advance.
                        if (k == start) {
                            k = i + 1;
                            while (k < n && !clusterStart[k]) ++k;
                        }
                        end = k;
                    }
                    break;
                }
                if (end >= n) break;
                starts.push_back(end);
                start = end;
            }
        }

        for (size_t li = 0; li < starts.size(); ++li) {
            size_t a = starts[li], b = li + 1 < starts.size() ? starts[li + 1] : n;
            // A wrapped line is shaped anew, because letter joining, ligatures and the levels of
            // trailing spaces can differ at its new ends. Moving the whole paragraph's runs is
            // fine, as this loop then passes only once.
            std::vector<ShapedRun> lineRuns = starts.size() == 1 ? std::move(whole) : shaper.Shape(items, a, b, styles, true);
            size_t trail = b;
            while (trail > a && IsWhiteSpace(items.text[trail - 1])) --trail;

            LayoutLine line;
            line.begin = para.begin + a;
            line.end = para.begin + b;
            line.rightToLeft = items.baseLevel == 1;
            // The largest style size on the line sets its height, so mixed sizes share one
            // baseline without the larger text being given too little room.
            float size = 0;
            for (size_t k = a; k < b; ++k) size = std::max(size, static_cast<float>(styles[items.styles[k]].size));
            // Only an empty line gets here. It takes the size of the line feed that ends it, or of
            // the last character when the text ends there.
            if (size == 0) {
                uint16_t s = para.begin < styleOf.size() ? styleOf[para.begin] : (styleOf.empty() ? 0 : styleOf.back());
                size = static_cast<float>(styles[std::min<size_t>(s, styles.size() - 1)].size);
            }
            line.top = top;
            // With ascender 0.8, descender 0.2, no gap, size 20 and spacing 1.5, the height is 30
            // and the baseline lies 16 below the top. Extra spacing thus goes below the text.
            line.height = (asc + desc + gap) * size * options.lineSpacing;
            line.baseline = top + (asc + gap * 0.5f) * size;
            top += line.height;

            float total = 0, trailing = 0;
            for (const ShapedRun& r : lineRuns) {
                float px = static_cast<float>(styles[r.style].size);
                for (const ShapedGlyph& g : r.glyphs) {
                    total += g.advance * px;
                    if (g.cluster >= trail) trailing += g.advance * px;
                }
            }
            line.width = total - trailing;
            // In a right-to-left paragraph the trailing spaces are drawn first, at the left.
            // Starting the pen to the left by their width puts the visible text at 0, which the
            // alignment below relies on.
            float pen = line.rightToLeft ? -trailing : 0.0f;
            line.firstGlyph = result.glyphs.size();
            for (const ShapedRun* r : VisualOrder(lineRuns)) {
                const TextStyle& st = styles[r->style];
                float px = static_cast<float>(st.size);
                for (const ShapedGlyph& g : r->glyphs) {
                    LayoutGlyph lg;
                    lg.face = r->face;
                    lg.glyph = g.glyph;
                    lg.x = pen + g.offsetX * px;
                    // Shaped offsets point up while layout coordinates point down, hence the
                    // subtraction.
                    lg.y = line.baseline - g.offsetY * px;
                    lg.pixelSize = st.size;
                    lg.syntheticBold = r->syntheticBold;
                    lg.syntheticItalic = r->syntheticItalic;
                    lg.color = st.color;
                    // Clusters count from the paragraph's start, so its position is added to index
                    // the whole text.
                    lg.cluster = static_cast<uint32_t>(para.begin + g.cluster);
                    pen += g.advance * px;
                    result.glyphs.push_back(lg);
                }
            }
            line.glyphCount = result.glyphs.size() - line.firstGlyph;
            result.width = std::max(result.width, line.width);
            result.lines.push_back(line);
        }
    }
    result.height = top;
    if (options.truncate && options.boxHeight > 0) {
        // Lines are kept from the top while their bottom edge fits. With a height of 30 and a box
        // of 70, two lines stay, as the third would end at 90.
        size_t keep = 0;
        while (keep < result.lines.size() && result.lines[keep].top + result.lines[keep].height <= options.boxHeight + 1e-3f)
            ++keep;
        if (keep < result.lines.size()) {
            // Glyphs were appended line by line, so cutting at the first dropped line's first
            // glyph removes just the dropped ones. The text itself stays complete.
            result.glyphs.resize(result.lines[keep].firstGlyph);
            result.lines.resize(keep);
            result.height = keep ? result.lines.back().top + result.lines.back().height : 0.0f;
            result.width = 0;
            for (const LayoutLine& l : result.lines) result.width = std::max(result.width, l.width);
        }
    }

    // Alignment inside the box.
    float boxW = options.boxWidth > 0 ? options.boxWidth : options.wrapWidth > 0 ? options.wrapWidth : result.width;
    // A text taller than its box gets a negative shift here, so it overflows at both edges when
    // centred and at the top when aligned to the bottom.
    float dy = 0;
    if (options.boxHeight > 0 && options.verticalAlign == TextVerticalAlign::Middle) dy = (options.boxHeight - result.height) * 0.5f;
    if (options.boxHeight > 0 && options.verticalAlign == TextVerticalAlign::Bottom) dy = options.boxHeight - result.height;
    for (LayoutLine& line : result.lines) {
        float dx = options.align == TextAlign::Center ? (boxW - line.width) * 0.5f
                   : options.align == TextAlign::Right ? boxW - line.width
                                                       : 0.0f;
        line.x = dx;
        line.top += dy;
        line.baseline += dy;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            result.glyphs[g].x += dx;
            result.glyphs[g].y += dy;
        }
    }
    return result;
}

float TextLayouter::LineWidthEm(const std::string& utf8, const std::string& font) const {
    auto chain = m_Library.Chain(font);
    TextShaper shaper(*chain, m_Library);
    std::u32string text;
    for (char32_t c : DecodeUtf8(utf8))
        if ((c = Shown(c)) != 0) text.push_back(c);
    // The empty style list is filled with index 0, which is the unit style below. At size 1 the
    // pixel width of a run equals its width in em.
    ParagraphItems items = shaper.Itemize(std::move(text), {});
    TextStyle unit;
    unit.size = 1;
    float em = 0;
    for (const ShapedRun& r : shaper.Shape(items, 0, items.text.size(), {unit})) em += r.width;
    return em;
}

float TextLayouter::LineHeightEm(const std::string& font) const {
    auto chain = m_Library.Chain(font);
    const FontFace* primary = chain->Primary();
    return primary ? primary->LineHeight() : 1.2f;
}

}  // namespace engine
