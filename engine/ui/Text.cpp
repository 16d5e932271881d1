/*
 * Turns a text's content and style into measured lines, and finds the font size that fills its
 * rectangle when best fit is on. The setters store a value and mark the vertices dirty; no
 * measurement is kept here, so each query lays the text out again from the current fields. The
 * queries go through Measure to one measurer shared by all texts. Layout resolves the size, wraps
 * and then truncates, while the preferred sizes use the plain font size.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::shared_ptr<ITextMeasurer>& MeasurerSlot() {
    static std::shared_ptr<ITextMeasurer> m = std::make_shared<SimpleTextMeasurer>();
    return m;
}

// The text's runs and style as the measurer lays them out.
TextBlock Measure(const Text& t, int size, float wrapWidth) {
    bool bold = t.Style() == Text::FontStyle::Bold || t.Style() == Text::FontStyle::BoldAndItalic;
    bool italic = t.Style() == Text::FontStyle::Italic || t.Style() == Text::FontStyle::BoldAndItalic;
    return Text::Measurer().Layout(t.Runs(), t.Font(), size, bold, italic, wrapWidth, t.LineSpacing());
}
}  // namespace

// The reference is borrowed from the shared slot, so don't hold it across SetMeasurer, which drops
// the slot's share of the old measurer.
const ITextMeasurer& Text::Measurer() { return *MeasurerSlot(); }
void Text::SetMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
    MeasurerSlot() = measurer ? std::move(measurer) : std::make_shared<SimpleTextMeasurer>();
}

void Text::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    SetVerticesDirty();
}
void Text::SetFont(std::string font) {
    m_Font = std::move(font);
    SetVerticesDirty();
}
void Text::SetFontSize(int size) {
    m_FontSize = std::max(size, 0);
    SetVerticesDirty();
}
void Text::SetFontStyle(FontStyle s) {
    m_Style = s;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    m_Alignment = a;
    SetVerticesDirty();
}
void Text::SetRichText(bool v) {
    m_RichText = v;
    SetVerticesDirty();
}
void Text::SetLineSpacing(float v) {
    m_LineSpacing = v;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    m_HOverflow = o;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalOverflow o) {
    m_VOverflow = o;
    SetVerticesDirty();
}
void Text::SetBestFit(bool v) {
    m_BestFit = v;
    SetVerticesDirty();
}
void Text::SetBestFitMinSize(int s) {
    m_MinSize = std::max(s, 0);
    SetVerticesDirty();
}
void Text::SetBestFitMaxSize(int s) {
    m_MaxSize = std::max(s, 0);
    SetVerticesDirty();
}

std::vector<TextRun> Text::Runs() const {
    if (m_RichText) return RichText::Parse(m_Text);
    TextRun r;
    r.text = m_Text;
    return {r};
}

std::string Text::DisplayText() const { return m_RichText ? RichText::Strip(m_Text) : m_Text; }

// Measures the whole block before any truncation, so lines that Layout would cut count as not
// fitting. Without wrapping the longest line has to fit by itself. The small tolerance absorbs
// float rounding.
bool Text::Fits(int size, float width, float height) const {
    bool wrap = m_HOverflow == HorizontalOverflow::Wrap;
    TextBlock b = Measure(*this, size, wrap ? width : 0.0f);
    return b.width <= width + 1e-3f && b.height <= height + 1e-3f;
}

int Text::ResolvedFontSize() const {
    if (!m_BestFit) return m_FontSize;
    RectTransform* rt = Rect();
    if (!rt) return m_FontSize;
    glm::vec2 size = rt->Size();
    // The two limits may be set in either order.
    int lo = std::min(m_MinSize, m_MaxSize), hi = std::max(m_MinSize, m_MaxSize);
    // Fitting shrinks monotonically with the size, so the largest fitting size is found by halving.
    if (!Fits(lo, size.x, size.y)) return lo;
    while (lo < hi) {
        // Rounding up lets the search end: with lo 10 and hi 11, mid is 11, so either lo rises or
        // hi drops. Rounding down would give 10 and loop forever once 10 fits.
        int mid = (lo + hi + 1) / 2;
        if (Fits(mid, size.x, size.y))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

TextBlock Text::Layout() const {
    RectTransform* rt = Rect();
    float width = rt ? rt->Size().x : 0.0f;
    bool wrap = m_HOverflow == HorizontalOverflow::Wrap;
    TextBlock b = Measure(*this, ResolvedFontSize(), wrap ? width : 0.0f);
    if (m_VOverflow == VerticalOverflow::Truncate && rt) {
        float lineH = Measurer().LineHeight(m_Font, ResolvedFontSize()) * m_LineSpacing;
        // Only whole lines are kept. With a line height of 16.8 and a rectangle 40 tall, 40 / 16.8
        // is 2.38, so two lines stay and the height becomes 33.6. A line height of zero or less
        // keeps them all.
        size_t fit = lineH > 0 ? static_cast<size_t>((rt->Size().y + 1e-3f) / lineH) : b.lines.size();
        if (b.lines.size() > fit) {
            b.lines.resize(fit);
            b.height = static_cast<float>(fit) * lineH;
            // The widest line may be among those cut, so the width is taken again from the lines
            // left.
            b.width = 0;
            for (auto& l : b.lines) b.width = std::max(b.width, Measurer().Width(l, m_Font, ResolvedFontSize()));
        }
    }
    return b;
}

float Text::PreferredWidth() const {
    return Measure(*this, m_FontSize, 0.0f).width;
}

float Text::PreferredHeight() const {
    RectTransform* rt = Rect();
    bool wrap = m_HOverflow == HorizontalOverflow::Wrap;
    // Zero means no wrapping, so without a rectangle only the text's own line breaks add height.
    float width = wrap && rt ? rt->Size().x : 0.0f;
    return Measure(*this, m_FontSize, width).height;
}

}  // namespace engine
