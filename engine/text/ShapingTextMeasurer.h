#pragma once
// Text measuring with real fonts and shaping, for the UI's layout and automatic sizing:
// Text::SetMeasurer(std::make_shared<ShapingTextMeasurer>()). The font name of a text is a language
// code ("JP"), a family ("Noto Sans Arabic") or a file name ("NotoSansCJK-Regular.ttc#2").
// Where no font at all is found, it measures as the simple measurer does.
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class ShapingTextMeasurer : public ITextMeasurer {
public:
    explicit ShapingTextMeasurer(FontLibrary& library = FontLibrary::Shared()) : m_Layouter(library) {}

    float Width(const std::string& utf8, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;
    // Lays the runs out as they are drawn (TextLayouter): bold faces, sizes of their own, breaks
    // between CJK characters and between Thai clusters.
    TextBlock Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize, bool bold, bool italic,
                     float wrapWidth, float lineSpacing) const override;

private:
    // Without any font the simple measurer's figures stand in, so layout still gives texts room.
    bool HasFonts(const std::string& font) const { return !m_Layouter.Library().Chain(font)->Empty(); }
    SimpleTextMeasurer m_Simple;
    // Shaping is size-free, so one shaping serves every size automatic sizing tries.
    static constexpr size_t kCacheLimit = 4096;
    TextLayouter m_Layouter;
    mutable std::mutex m_Mutex;
    mutable std::map<std::pair<std::string, std::string>, float> m_WidthEm;
    mutable std::map<std::string, float> m_LineHeightEm;
    // Automatic sizing lays the same text out at a handful of sizes, again on every query.
    using BlockKey = std::tuple<std::string, std::string, int, float, float>;  // font, runs, size, wrap, spacing
    mutable std::map<BlockKey, TextBlock> m_Blocks;
    // Fonts fall back by the interface language: what was measured before a change is dropped.
    void DropIfLanguageChanged() const;
    mutable uint64_t m_Generation = 0;
};

}  // namespace engine
