#pragma once
// Measures text for layout and automatic sizing. The default measurer needs no font files: every
// character advances half the font size (full size for wide scripts such as CJK), and a line is 1.2
// font sizes tall. A shaping measurer with real fonts replaces it through Text::SetMeasurer.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

struct TextBlock {
    std::vector<std::string> lines;
    float width = 0;   // of the widest line
    float height = 0;  // lines x line height x line spacing
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width of one line of text (no line breaks inside).
    virtual float Width(const std::string& utf8, const std::string& font, int fontSize) const = 0;
    virtual float LineHeight(const std::string& font, int fontSize) const = 0;
    // Lines of styled runs broken to a width. This one joins the runs' text and breaks it with
    // LayoutText below, styles aside; a shaping measurer lays the runs out as they are drawn (bold
    // faces, sizes of their own, the line-breaking rules of each script).
    virtual TextBlock Layout(const std::vector<TextRun>& runs, const std::string& font, int fontSize, bool bold,
                             bool italic, float wrapWidth, float lineSpacing) const;
};

class SimpleTextMeasurer : public ITextMeasurer {
public:
    float Width(const std::string& utf8, const std::string& font, int fontSize) const override;
    float LineHeight(const std::string& font, int fontSize) const override;
};

// Breaks text into lines: at its own line breaks, and at spaces (or anywhere inside a word too long)
// when a wrap width above zero is given.
TextBlock LayoutText(const ITextMeasurer& m, const std::string& text, const std::string& font, int fontSize,
                     float wrapWidth, float lineSpacing);

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine
