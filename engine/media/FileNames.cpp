#include "engine/media/FileNames.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr const char* kFileUrl = "file://";

// Length of the well-formed UTF-8 sequence at i, or 0 (overlong forms, surrogates and code points
// past U+10FFFF are not well-formed).
size_t SequenceAt(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    // The index must lie inside the text, as this byte is read before any length check.
    const uint8_t c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    // Only the second byte's range depends on the lead byte. E0 80 80 would be overlong, so after
    // E0 the range starts at A0; ED A0 80 would be a surrogate, so after ED it ends at 9F.
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// The percent sign is left out so that a literal one becomes %25 and is not taken for an escape on
// the way back.
bool Plain(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        size_t n = SequenceAt(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = SequenceAt(bytes, i);
        if (n == 0) {
            // Only one byte is skipped, so good text right after a broken lead survives: C3 41
            // gives U+FFFD and then A.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string PathToText(const std::string& path) {
    // A path that begins like the escaped form is escaped too, so the two never meet.
    if (IsValidUtf8(path) && path.rfind(kFileUrl, 0) != 0) return path;
    std::string out = kFileUrl;
    char hex[4];
    for (unsigned char c : path) {
        if (Plain(c)) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string PathFromText(const std::string& text) {
    if (text.rfind(kFileUrl, 0) != 0) return text;
    std::string out;
    for (size_t i = std::string(kFileUrl).size(); i < text.size(); ++i) {
        int hi = 0, lo = 0;
        // For %C3 this gives 12 * 16 + 3 = 195, the byte C3. A percent sign without two hex digits
        // after it stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && (hi = HexValue(text[i + 1])) >= 0 &&
            (lo = HexValue(text[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string LogExcerpt(std::string_view bytes, size_t maxBytes) {
    std::string out;
    char hex[8];
    size_t i = 0;
    for (; i < bytes.size() && i < maxBytes;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t n = SequenceAt(bytes, i);
        if (c >= 0x20 && c != 0x7F && n > 0) {
            // Doubled, so that a backslash in the input cannot be mistaken for the start of a \xNN
            // escape.
            if (c == '\\') out += '\\';
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        }
    }
    if (i < bytes.size()) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

}  // namespace engine
