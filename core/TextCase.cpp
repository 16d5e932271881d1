/*
 * Lower-cases UTF-8 text one code point at a time. ToLowerText decodes a sequence, asks
 * LowerCodePoint for the small letter and encodes again only if it differs. A byte that does not
 * start a valid sequence is copied alone and decoding resumes at the next byte.
 */
#include "core/TextCase.h"

#include "engine/text/TextLayout.h"

namespace dravo {

namespace {

char32_t LowerCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;       // Latin-1 capitals
    // Must precede the parity rule below, which would turn U+0130 into U+0131, the dotless i.
    if (c == 0x130) return 'i';                                        // dotted capital I
    // Capitals are even here, so U+0100 gives U+0101; from U+0139 they are odd, so U+0139 gives
    // U+013A.
    if (c >= 0x100 && c <= 0x137) return (c % 2 == 0) ? c + 1 : c;     // Latin Extended-A pairs
    if (c >= 0x139 && c <= 0x148) return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return (c % 2 == 0) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x1A0 && c <= 0x1B0) return (c == 0x1A0 || c == 0x1AF) ? c + 1 : c;  // Vietnamese horned O, U
    if (c >= 0x1EA0 && c <= 0x1EFF) return (c % 2 == 0) ? c + 1 : c;   // Vietnamese letters with marks
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;         // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                       // Cyrillic
    // This block lies 80 below its small letters: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

}  // namespace

std::string ToLowerText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // Only two-byte sequences (Latin, Greek, Cyrillic) and the Vietnamese block change case.
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        // Length 0 marks a byte that cannot lead a sequence; the second test stops a truncated one
        // from reading past the end.
        bool valid = len != 0 && i + len <= s.size();
        // The mask keeps the lead byte's payload: 0xC3 0x89 gives 3, then 3 * 64 + 9 = 0xC9,
        // lowered to 0xE9.
        char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; valid && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!valid) {
            out += s[i];
            ++i;
            continue;
        }
        const char32_t lower = LowerCodePoint(c);
        if (lower == c)
            out.append(s.substr(i, len));
        else
            out += engine::EncodeUtf8(std::u32string(1, lower));
        i += len;
    }
    return out;
}

}  // namespace dravo
