#include "engine/text/ShapingTextMeasurer.h"

namespace engine {

float ShapingTextMeasurer::Width(const std::string& utf8, const std::string& font, int fontSize) const {
    if (utf8.empty() || fontSize <= 0) return 0;
    if (!HasFonts(font)) return m_Simple.Width(utf8, font, fontSize);
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto key = std::make_pair(font, utf8);
    auto it = m_WidthEm.find(key);
    if (it == m_WidthEm.end()) {
        if (m_WidthEm.size() >= kCacheLimit) m_WidthEm.clear();
        it = m_WidthEm.emplace(std::move(key), m_Layouter.LineWidthEm(utf8, font)).first;
    }
    return it->second * static_cast<float>(fontSize);
}

float ShapingTextMeasurer::LineHeight(const std::string& font, int fontSize) const {
    if (!HasFonts(font)) return m_Simple.LineHeight(font, fontSize);
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_LineHeightEm.find(font);
    if (it == m_LineHeightEm.end()) it = m_LineHeightEm.emplace(font, m_Layouter.LineHeightEm(font)).first;
    return it->second * static_cast<float>(fontSize);
}

TextBlock ShapingTextMeasurer::Layout(const std::string& text, const std::string& font, int fontSize, float wrapWidth,
                                      float lineSpacing) const {
    if (!HasFonts(font)) return LayoutText(*this, text, font, fontSize, wrapWidth, lineSpacing);
    std::lock_guard<std::mutex> lock(m_Mutex);
    BlockKey key{font, text, fontSize, wrapWidth, lineSpacing};
    if (auto it = m_Blocks.find(key); it != m_Blocks.end()) return it->second;
    TextBlock block;
    if (fontSize <= 0) {  // nothing drawn, nothing measured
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
    TextLayoutResult r = m_Layouter.Layout(text, font, fontSize, o);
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
