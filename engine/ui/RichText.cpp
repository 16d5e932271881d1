/*
 * Turns a marked-up string into styled text runs by way of one token list. ReadTag recognizes each
 * well-formed tag, Parse pairs opening with closing tags, then walks the paired tokens with a
 * stack of styles and cuts the text between them into runs. Tokens hold offsets into the markup,
 * so whatever is not consumed as a tag falls through as literal text. Strip joins the runs of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

namespace engine {
namespace {

// A sprite tag (<sprite=N>) stands alone: an inline icon the text does not draw, so it shows nothing.
enum class Kind { Bold, Italic, ColorTag, SizeTag, SpriteTag };

struct Token {
    size_t begin = 0, end = 0;  // the tag's characters in the markup
    Kind kind = Kind::Bold;
    bool closing = false;
    std::optional<Color> color;
    std::optional<int> size;
    // Only matched tokens are cut out of the text. Sprites are matched as soon as they are read,
    // the other kinds once Parse finds their partner.
    bool matched = false;
};

// Reads the tag whose '<' is at index at; nullopt means the characters stay text. With size=20 in
// the brackets and at = 0, close is 8, end is 9, and the body splits at '=' into size and 20.
std::optional<Token> ReadTag(const std::string& s, size_t at) {
    size_t close = s.find('>', at);
    if (close == std::string::npos) return std::nullopt;
    std::string body = s.substr(at + 1, close - at - 1);
    Token t;
    t.begin = at;
    t.end = close + 1;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.erase(0, 1);
    }
    std::string name = body, value;
    if (size_t eq = body.find('='); eq != std::string::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // A lone quote would count as both front and back, so a pair needs at least two
        // characters.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    if (t.closing && !value.empty()) return std::nullopt;
    if (name == "b") {
        t.kind = Kind::Bold;
        if (!value.empty()) return std::nullopt;
    } else if (name == "i") {
        t.kind = Kind::Italic;
        if (!value.empty()) return std::nullopt;
    } else if (name == "color") {
        t.kind = Kind::ColorTag;
        if (!t.closing && !(t.color = RichText::ParseColor(value))) return std::nullopt;
    } else if (name == "size") {
        t.kind = Kind::SizeTag;
        if (!t.closing) {
            char* endp = nullptr;
            long n = std::strtol(value.c_str(), &endp, 10);
            // endp must reach the terminator, so 12px is refused as a whole and not read as 12.
            if (value.empty() || *endp != '\0' || n <= 0) return std::nullopt;
            t.size = static_cast<int>(n);
        }
    } else if (name == "sprite") {
        t.kind = Kind::SpriteTag;
        if (t.closing || value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        t.matched = true;
    } else {
        return std::nullopt;
    }
    return t;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes hex digits after '#', or an exact, case-sensitive name. #FF8000 gives 1, 128/255 = 0.502,
// 0 and the default alpha 1. Empty text matches neither form, which is how ReadTag rejects an
// opening color tag without a value.
std::optional<Color> RichText::ParseColor(const std::string& text) {
    if (!text.empty() && text[0] == '#') {
        // These two lengths keep text[i + 1] inside the string and k below 4 in the loop.
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {{"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
                                  {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},     {"yellow", {1, 1, 0, 1}},
                                  {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const Named& n : names)
        if (text == n.name) return n.c;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(const std::string& markup) {
    std::vector<Token> tokens;
    // A failed read skips just its '<', so a real tag after a stray '<' is still found. A
    // successful one resumes right behind the tag.
    for (size_t i = markup.find('<'); i != std::string::npos; i = markup.find('<', i + 1)) {
        if (auto t = ReadTag(markup, i)) {
            tokens.push_back(*t);
            i = t->end - 1;
        }
    }
    // Pair tags like brackets; a closing tag that does not close the innermost open one is text.
    std::vector<size_t> open;
    // With the tags b, i, /b, /i in that order, /b meets the open i and stays text, /i closes i,
    // and b is left without a partner.
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Kind::SpriteTag) continue;
        if (!tokens[k].closing) {
            open.push_back(k);
        } else if (!open.empty() && tokens[open.back()].kind == tokens[k].kind) {
            tokens[open.back()].matched = tokens[k].matched = true;
            open.pop_back();
        }
    }
    std::vector<TextRun> runs;
    TextRun style;
    std::vector<TextRun> styleStack;
    size_t pos = 0;
    // Emits the markup from pos to upTo in the current style, joining it to the last run when the
    // styles are equal. Text around a removed sprite thus stays one run, and an empty pair of tags
    // yields none.
    auto flush = [&](size_t upTo) {
        if (upTo <= pos) return;
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().italic == style.italic &&
            runs.back().size == style.size && runs.back().color.has_value() == style.color.has_value() &&
            (!style.color || (runs.back().color->r == style.color->r && runs.back().color->g == style.color->g &&
                              runs.back().color->b == style.color->b && runs.back().color->a == style.color->a))) {
            runs.back().text += markup.substr(pos, upTo - pos);
        } else {
            TextRun r = style;
            r.text = markup.substr(pos, upTo - pos);
            runs.push_back(r);
        }
    };
    for (const Token& t : tokens) {
        if (!t.matched) continue;
        flush(t.begin);
        pos = t.end;
        if (t.kind == Kind::SpriteTag) continue;
        if (t.closing) {
            // The stack cannot be empty here: pairing matched this tag with an earlier opening
            // one, which pushed the style to return to.
            style = styleStack.back();
            styleStack.pop_back();
        } else {
            styleStack.push_back(style);
            if (t.kind == Kind::Bold) style.bold = true;
            if (t.kind == Kind::Italic) style.italic = true;
            if (t.kind == Kind::ColorTag) style.color = t.color;
            if (t.kind == Kind::SizeTag) style.size = t.size;
        }
    }
    flush(markup.size());
    return runs;
}

std::string RichText::Strip(const std::string& markup) {
    std::string out;
    for (const TextRun& r : Parse(markup)) out += r.text;
    return out;
}

}  // namespace engine
