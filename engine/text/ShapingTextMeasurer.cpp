/*
 * Measures text by real shaping and caches what it finds. Single-line widths and line heights are
 * stored in em, so one shaping answers queries at any font size, while wrapped blocks are stored
 * per size, wrap width and spacing. The public queries share one path: without a font they go to
 * the unshaped measuring, otherwise they take the mutex, drop caches from another interface
 * language, then look the answer up or compute it.
 */
#include "engine/text/ShapingTextMeasurer.h"

namespace engine {

// The caller must hold m_Mutex, since this clears the maps the queries share. It has to run before
// a lookup, or a figure measured with the former fallback fonts would be returned.
void ShapingTextMeasurer::DropIfLanguageChanged() const {
    const uint64_t generation = FontLibrary::InterfaceGeneration();
    if (generation == m_Generation) return;
    m_Generation = generation;
    m_WidthEm.clear();
    m_LineHeightEm.clear();
    m_Blocks.clear();
}

float ShapingTextMeasurer::Width(const std::string& utf8, const std::string& font, int fontSize) const {
    if (utf8.empty() || fontSize <= 0) return 0;
    if (!HasFonts(font)) return m_Simple.Width(utf8, font, fontSize);
    std::lock_guard<std::mutex> lock(m_Mutex);
    DropIfLanguageChanged();
    auto key = std::make_pair(font, utf8);
    auto it = m_WidthEm.find(key);
    if (it == m_WidthEm.end()) {
        // Emptied before the insert, not after it, so that the iterator taken from emplace is
        // still valid at the return.
        if (m_WidthEm.size() >= kCacheLimit) m_WidthEm.clear();
        it = m_WidthEm.emplace(std::move(key), m_Layouter.LineWidthEm(utf8, font)).first;
    }
    return it->second * static_cast<float>(fontSize);
}

float ShapingTextMeasurer::LineHeight(const std::string& font, int fontSize) const {
    if (!HasFonts(font)) return m_Simple.LineHeight(font, fontSize);
    std::lock_guard<std::mutex> lock(m_Mutex);
    DropIfLanguageChanged();
    auto it = m_LineHeightEm.find(font);
    if (it == m_LineHeightEm.end()) it = m_LineHeightEm.emplace(font, m_Layouter.LineHeightEm(font)).first;
    return it->second * static_cast<float>(fontSize);
}

namespace {

// The runs and the text's own style as one cache key.
std::string RunsKey(const std::vector<TextRun>& runs, bool bold, bool italic) {
    // Colour is left out because it changes no measurement. The separators keep run borders in the
    // key, so one run "ab" and two runs "a" and "b" give different keys.
    std::string key{bold ? 'B' : '-', italic ? 'I' : '-'};
    for (const TextRun& r : runs) {
        key += '\x1F';
        key += r.bold ? 'b' : '-';
        key += r.italic ? 'i' : '-';
        if (r.size) key += std::to_string(*r.size);
        key += '\x1E';
        key += r.text;
    }
    return key;
}

}  // namespace

TextBlock ShapingTextMeasurer::Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize,
                                      bool bold, bool italic, float wrapWidth, float lineSpacing) const {
    if (!HasFonts(font)) return ITextMeasurer::Layout(runs, font, fontSize, bold, italic, wrapWidth, lineSpacing);
    std::string text;
    for (const TextRun& r : runs) text += r.text;
    std::lock_guard<std::mutex> lock(m_Mutex);
    DropIfLanguageChanged();
    BlockKey key{font, RunsKey(runs, bold, italic), fontSize, wrapWidth, lineSpacing};
    if (auto it = m_Blocks.find(key); it != m_Blocks.end()) return it->second;
    TextBlock block;
    if (fontSize <= 0) {  // nothing drawn, nothing measured
        // Only line feeds split here: "a\nb" gives two lines and an empty text gives one empty
        // line. The block is returned from inside the loop and is not cached.
        for (size_t start = 0;;) {
            size_t nl = text.find('\n', start);
            block.lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) return block;
            start = nl + 1;
        }
    }
    TextLayoutOptions o;
    o.wrapWidth = wrapWidth;
    o.lineSpacing = lineSpacing;
    o.bold = bold;
    o.italic = italic;
    TextLayoutResult r = m_Layouter.Layout(runs, font, fontSize, o);
    for (size_t i = 0; i < r.lines.size(); ++i) {
        std::string line = r.LineText(i);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        block.lines.push_back(std::move(line));
    }
    block.width = r.width;
    block.height = r.height;
    if (m_Blocks.size() >= kCacheLimit) m_Blocks.clear();
    m_Blocks.emplace(std::move(key), block);
    return block;
}

}  // namespace engine
