/*
 * Blends colours, converts them between sRGB and linear, and reads and writes HTML colour text.
 * Parsing brings hex digits and names alike to one packed 32-bit value, red in the top byte and
 * alpha in the lowest, which is then spread into float channels. Formatting clamps and rounds each
 * channel to a byte. The only shared state is a constant name table, so calls need no order.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Negative input becomes 0, so this undoes ToLinear only from 0 up; values above 1 follow the
// curve unclamped.
float ToGamma(float c) {
    if (c <= 0.0f) return 0.0f;
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
constexpr NamedColor kNames[] = {
    {"red", 0xff0000ff},      {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},  {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"gray", 0x808080ff},     {"black", 0x000000ff},  {"orange", 0xffa500ff},  {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},   {"green", 0x008000ff},  {"olive", 0x808000ff},   {"navy", 0x000080ff},
    {"teal", 0x008080ff},     {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
};

Color FromRgba32(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Color::GammaToLinear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }
Color Color::LinearToGamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

bool Color::TryParseHtmlString(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        // All digits are checked before packing, because HexDigit's -1 would set every bit when
        // cast and merged into v.
        for (char c : hex)
            if (HexDigit(c) < 0) return false;
        uint32_t v = 0;
        if (hex.size() == 3 || hex.size() == 4) {  // one digit per channel, doubled
            // Multiplying by 17 repeats the digit in both halves of the byte: 8 becomes 136, which
            // is 0x88, so "#f80" packs as 0xff8800 before the opaque alpha is added.
            for (char c : hex) v = (v << 8) | static_cast<uint32_t>(HexDigit(c) * 17);
            if (hex.size() == 3) v = (v << 8) | 0xff;
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (char c : hex) v = (v << 4) | static_cast<uint32_t>(HexDigit(c));
            if (hex.size() == 6) v = (v << 8) | 0xff;
        } else {
            return false;
        }
        out = FromRgba32(v);
        return true;
    }
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const NamedColor& n : kNames)
        if (lower == n.name) {
            out = FromRgba32(n.rgba);
            return true;
        }
    return false;
}

std::string Color::ToHtmlStringRGB() const {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

std::string Color::ToHtmlStringRGBA() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

}  // namespace engine
