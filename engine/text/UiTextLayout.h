#pragma once
// Lays out a UI text as it is drawn: its markup runs, font, automatic size, colour, style, alignment,
// wrapping and truncation inside its rectangle.
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

TextLayoutOptions LayoutOptionsOf(const Text& text);
TextLayoutResult LayoutUiText(const Text& text, const TextLayouter& layouter);

}  // namespace engine
