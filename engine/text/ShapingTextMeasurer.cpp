#include "engine/text/ShapingTextMeasurer.h"

namespace engine {

float ShapingTextMeasurer::Width(const std::string& utf8, const std::string& font, int fontSize) const {
    if (utf8.empty() || fontSize <= 0) return 0;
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
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_LineHeightEm.find(font);
    if (it == m_LineHeightEm.end()) it = m_LineHeightEm.emplace(font, m_Layouter.LineHeightEm(font)).first;
    return it->second * static_cast<float>(fontSize);
}

}  // namespace engine
