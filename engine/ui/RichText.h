#pragma once
// Rich-text markup as data: <b>, <i>, <color=...> and <size=N> split a text into styled runs;
// <sprite=N> (an inline icon) is taken out.
// A tag without its partner, or one not listed, stays in the text as typed.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<int> size;
};

class RichText {
public:
    static std::vector<TextRun> Parse(const std::string& markup);
    // The text with the markup taken out.
    static std::string Strip(const std::string& markup);
    // "#RRGGBB", "#RRGGBBAA" or a few colour names ("red", "white", ...).
    static std::optional<Color> ParseColor(const std::string& text);
};

}  // namespace engine
