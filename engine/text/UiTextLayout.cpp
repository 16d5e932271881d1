/*
 * Turns a UI text and its rectangle into layout options, a laid-out result and finally atlas
 * quads. UiTextQuads lays the text out through LayoutUiText, then moves the quads out of the
 * layout's box into the text's own space.
 */
#include "engine/text/UiTextLayout.h"

#include "engine/ui/RectTransform.h"

namespace engine {

TextLayoutOptions LayoutOptionsOf(const Text& text) {
    TextLayoutOptions o;
    glm::vec2 size{0, 0};
    // A text without a rectangle keeps a zero size, so its wrap width is 0, the same value as with
    // wrapping off.
    if (RectTransform* rt = text.Rect()) size = rt->Size();
    o.boxWidth = size.x;
    o.boxHeight = size.y;
    o.wrapWidth = text.HorizontalMode() == Text::HorizontalOverflow::Wrap ? size.x : 0.0f;
    o.truncate = text.VerticalMode() == Text::VerticalOverflow::Truncate;
    // The anchor counts row by row, three to a row: 5 gives 5 % 3 = 2, right, and 5 / 3 = 1,
    // middle.
    int anchor = static_cast<int>(text.Alignment());
    o.align = anchor % 3 == 0 ? TextAlign::Left : anchor % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    o.verticalAlign = anchor / 3 == 0 ? TextVerticalAlign::Top
                      : anchor / 3 == 1 ? TextVerticalAlign::Middle
                                        : TextVerticalAlign::Bottom;
    o.lineSpacing = text.LineSpacing();
    o.bold = text.Style() == Text::FontStyle::Bold || text.Style() == Text::FontStyle::BoldAndItalic;
    o.italic = text.Style() == Text::FontStyle::Italic || text.Style() == Text::FontStyle::BoldAndItalic;
    o.color = text.GetColor();
    return o;
}

TextLayoutResult LayoutUiText(const Text& text, const TextLayouter& layouter) {
    return layouter.Layout(text.Runs(), text.Font(), text.ResolvedFontSize(), LayoutOptionsOf(text));
}

std::vector<GlyphQuad> UiTextQuads(const Text& text, const TextLayouter& layouter, GlyphAtlas& atlas) {
    std::vector<GlyphQuad> quads = atlas.Quads(LayoutUiText(text, layouter));
    UiRect rect;
    if (RectTransform* rt = text.Rect()) rect = rt->Rect();
    const float top = rect.y + rect.height;
    for (GlyphQuad& q : quads) {
        q.x0 += rect.x;
        q.x1 += rect.x;
        // Flips y about the rectangle's top edge: with y = -20 and height 40 the top is 20, so a
        // quad edge 5 down lands at 15.
        q.y0 = top - q.y0;
        q.y1 = top - q.y1;
    }
    return quads;
}

}  // namespace engine
