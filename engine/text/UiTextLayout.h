#pragma once
// Lays out a UI text as it is drawn: its markup runs, font, automatic size, colour, style, alignment,
// wrapping and truncation inside its rectangle.
#include <vector>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

TextLayoutOptions LayoutOptionsOf(const Text& text);
// Box coordinates: y down from the rectangle's top-left corner.
TextLayoutResult LayoutUiText(const Text& text, const TextLayouter& layouter);
// The quads that draw a UI text, in the text's own space (pivot at the origin, y up): y0 is a quad's
// top edge (with v0), y1 its bottom edge (with v1).
std::vector<GlyphQuad> UiTextQuads(const Text& text, const TextLayouter& layouter, GlyphAtlas& atlas);

}  // namespace engine
