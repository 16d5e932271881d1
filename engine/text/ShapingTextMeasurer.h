#pragma once
// Text measuring with real fonts and shaping, for the UI's layout and automatic sizing:
// Text::SetMeasurer(std::make_shared<ShapingTextMeasurer>()). The font name of a text is a language
// code ("JP"), a family ("Noto Sans Arabic") or a file name ("NotoSansCJK-Regular.ttc#2").
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class ShapingTextMeasurer : public ITextMeasurer {
public:
    explicit ShapingTextMeasurer(FontLibrary& library = FontLibrary::Shared()) : m_Layouter(library) {}

    float Width(const std::string& utf8, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;

private:
    // Shaping is size-free, so one shaping serves every size automatic sizing tries.
    static constexpr size_t kCacheLimit = 4096;
    TextLayouter m_Layouter;
    mutable std::mutex m_Mutex;
    mutable std::map<std::pair<std::string, std::string>, float> m_WidthEm;
    mutable std::map<std::string, float> m_LineHeightEm;
};

}  // namespace engine
