// Text measures, MD5 and Base64 of Tools.
#include <array>
#include <cstring>

#include "core/Tools.h"

namespace dravo {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // Checks the bound before reading, so a sequence cut off by the end of the text counts as
    // invalid. The caller must pass an i inside the text.
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only encode ASCII in two bytes.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        unsigned char c1 = b(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
        if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        unsigned char c1 = b(i + 1);
        // After F0 a smaller second byte would be overlong; after F4 a larger one would pass
        // U+10FFFF.
        if (c == 0xF0 && c1 < 0x90) return 0;
        if (c == 0xF4 && c1 > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// Decoded bytes as text: invalid sequences become U+FFFD, as a UTF-8 decoder reads them.
std::string ToValidUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken sequence
            // survives: E2 82 41 gives two replacement characters and then A.
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

// ---- MD5 (RFC 1321) ----

class Md5 {
public:
    // Collects bytes in m_Block and hashes each time 64 are there, so m_Fill is between 0 and 63
    // on return and input may arrive in pieces of any size.
    void Update(const unsigned char* data, size_t len) {
        for (size_t i = 0; i < len; ++i) {
            m_Block[m_Fill++] = data[i];
            if (m_Fill == 64) {
                Transform(m_Block.data());
                m_Fill = 0;
            }
        }
        m_Length += len;
    }

    // Pads through Update and so changes the state: call it once per object, after the last
    // Update.
    std::array<unsigned char, 16> Final() {
        // Taken before the padding, because Update counts the padding bytes in m_Length too.
        uint64_t bits = m_Length * 8;
        unsigned char pad = 0x80;
        // One 0x80 byte, then zeros up to position 56, leave 8 bytes for the length. For a 3-byte
        // text that is 52 zeros; with 60 bytes pending, the zeros run through the end of this
        // block and on to 56 in the next.
        Update(&pad, 1);
        unsigned char zero = 0;
        while (m_Fill != 56) Update(&zero, 1);
        unsigned char len[8];
        // The bit count goes in lowest byte first, as do the state words in the digest: 0x67452301
        // would come out as 01 23 45 67.
        for (int i = 0; i < 8; ++i) len[i] = static_cast<unsigned char>(bits >> (8 * i));
        Update(len, 8);
        std::array<unsigned char, 16> digest{};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) digest[i * 4 + k] = static_cast<unsigned char>(m_State[i] >> (8 * k));
        return digest;
    }

private:
    // The shifts used are 4 to 23, so neither shift reaches 32, which would be undefined.
    static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void Transform(const unsigned char* block) {
        static constexpr uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t w[16];
        // Words are assembled byte by byte, so the result does not depend on the machine's byte
        // order or the block's alignment.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
                   uint32_t(block[i * 4 + 3]) << 24;
        uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            // Four rounds of 16 steps, each with its own mixing function f. g visits every word
            // once per round in a different order: from i = 16 it runs 1, 6, 11; from 32, 5, 8,
            // 11; from 48, 0, 7, 14.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Computed before the registers move, since it needs the old a and b. The unsigned
            // sums wrap modulo 2^32, which MD5 requires.
            uint32_t next = b + Rotl(a + f + K[i] + w[g], R[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        // Added to the old state, not stored over it, so each block's result depends on all blocks
        // before it.
        m_State[0] += a;
        m_State[1] += b;
        m_State[2] += c;
        m_State[3] += d;
    }

    uint32_t m_State[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<unsigned char, 64> m_Block{};
    size_t m_Fill = 0;
    uint64_t m_Length = 0;
};

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Padding also lands here, so an = before the trailing ones makes the whole text invalid, as
    // do the URL variant's - and _.
    return -1;
}

// Standard Base64 with padding; blanks are skipped. Nothing when the text is not valid Base64.
std::optional<std::string> Base64Bytes(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') chars += c;
    // Counted after the blanks are gone, so line-wrapped text passes. An empty text passes too and
    // decodes to an empty string, not to nothing.
    if (chars.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < chars.size() && chars[chars.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < chars.size() - padding; ++i) {
        int v = Base64Value(chars[i]);
        if (v < 0) return std::nullopt;
        // Old bits may shift out at the top, as only the lowest ones are still needed. TWE= brings
        // 19, 22 and 4: after 12 bits 77 (M) comes out, after 10 pending bits 97 (a), and the last
        // 2 bits are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

int Tools::TextLength(std::string_view text) {
    int length = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (n == 1) {
            length += 1;
        } else {
            length += 2;  // a wide character, or a stray byte that reads as one
            // An invalid byte must still advance i by one, or the loop would never end.
            n = n == 0 ? 1 : n;
        }
        i += n;
    }
    return length;
}

std::string Tools::Md5Sum(std::string_view text) {
    Md5 md5;
    md5.Update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    auto digest = md5.Final();
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        // The high half comes first, so byte 0x0A is written as 0a and the text always has 32
        // digits.
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

std::string Tools::CommonMD5(std::string_view text) { return Md5Sum(text); }

std::string Tools::EncodeBase64(std::string_view text) {
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for texts shorter than two bytes.
    for (; i + 2 < text.size(); i += 3) {
        uint32_t v = uint32_t(static_cast<unsigned char>(text[i])) << 16 |
                     uint32_t(static_cast<unsigned char>(text[i + 1])) << 8 | static_cast<unsigned char>(text[i + 2]);
        // The shift binds tighter than the &, so each line takes six bits, highest first: Man
        // gives 19, 22, 5, 46, which is TWFu.
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += kBase64[v >> 6 & 63];
        out += kBase64[v & 63];
    }
    size_t rest = text.size() - i;
    if (rest > 0) {
        // The absent bytes count as zero bits and = fills the group to four: M gives TQ== and Ma
        // gives TWE=.
        uint32_t v = uint32_t(static_cast<unsigned char>(text[i])) << 16;
        if (rest == 2) v |= uint32_t(static_cast<unsigned char>(text[i + 1])) << 8;
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += rest == 2 ? kBase64[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Tools::DecodeBase64(std::string_view text) {
    auto bytes = Base64Bytes(text);
    // The caller cannot tell a fallback from a decoded text, and a plain word of four letters such
    // as test is valid Base64 and is decoded. Bytes that are not UTF-8 do not survive a round trip
    // through EncodeBase64.
    return bytes ? ToValidUtf8(*bytes) : std::string(text);
}

std::string Tools::DecodeBase64_Comm(std::string_view text) { return DecodeBase64(text); }

}  // namespace dravo
