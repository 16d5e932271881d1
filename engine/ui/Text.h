#pragma once
// A text: its content (rich-text markup kept as runs), font, size, alignment, wrapping and automatic
// sizing. Measuring goes through a pluggable measurer so layout works without real fonts.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    const std::string& Font() const { return m_Font; }
    void SetFont(std::string font);
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    FontStyle Style() const { return m_Style; }
    void SetFontStyle(FontStyle s);
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a);
    bool RichTextEnabled() const { return m_RichText; }
    void SetRichText(bool v);
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float v);
    HorizontalOverflow HorizontalMode() const { return m_HOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow VerticalMode() const { return m_VOverflow; }
    void SetVerticalOverflow(VerticalOverflow o);
    // Automatic sizing: the largest size in [min, max] at which the text fits its rectangle.
    bool BestFit() const { return m_BestFit; }
    void SetBestFit(bool v);
    int BestFitMinSize() const { return m_MinSize; }
    int BestFitMaxSize() const { return m_MaxSize; }
    void SetBestFitMinSize(int s);
    void SetBestFitMaxSize(int s);

    // The styled runs (one plain run when rich text is off).
    std::vector<TextRun> Runs() const;
    // The characters shown: markup taken out when rich text is on.
    std::string DisplayText() const;
    // The size drawn with: the font size, or the automatic size.
    int ResolvedFontSize() const;
    // Lines as drawn at the resolved size, wrapped at the rectangle's width when wrapping.
    TextBlock Layout() const;

    // Unwrapped width and wrapped height at the font size, for layout and size fitting.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    static const ITextMeasurer& Measurer();
    // Null puts the simple measurer back.
    static void SetMeasurer(std::shared_ptr<ITextMeasurer> measurer);

private:
    bool Fits(int size, float width, float height) const;

    std::string m_Text;
    std::string m_Font = "Default";
    int m_FontSize = 14;
    FontStyle m_Style = FontStyle::Normal;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = true;
    float m_LineSpacing = 1.0f;
    HorizontalOverflow m_HOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow m_VOverflow = VerticalOverflow::Truncate;
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 40;
};

}  // namespace engine
