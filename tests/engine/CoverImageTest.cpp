// Covers come from outside the game: checked before decoding, kept no larger than shown.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/media/CoverImage.h"

using namespace engine;

namespace {

std::string Png(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // Every fourth byte is alpha and stays opaque. The other three share one value per pixel, its
    // number modulo 7 times 30, giving grey steps from 0 to 180.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4) % 7 * 30);
    std::string out;
    // The writer hands its output to this callback, possibly in several pieces, so the bytes are
    // appended to the string passed as context.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A PNG header claiming a size, with no pixels behind it: only the header may be read.
std::string PngHeaderOnly(uint32_t w, uint32_t h) {
    // Starts from a real 1 x 1 picture. In a PNG the signature takes 8 bytes and the first chunk's
    // length and type 8 more, so width is at 16 and height at 20, both big-endian. 16000 is
    // written as 00 00 3E 80. The header's checksum is not recomputed.
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

// The chunks of a PNG with every image-data chunk replaced by an empty one.
std::string WithEmptyImageData(const std::string& png) {
    // The eight signature bytes are copied as they are; the chunks start right after them.
    std::string out = png.substr(0, 8);
    for (size_t at = 8; at + 12 <= png.size();) {
        // Each byte goes through uint8_t first, because a plain char may be negative and would
        // fill the upper bits when widened.
        uint32_t len = (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                       (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        // A chunk is its length, type, data and checksum, 12 bytes around the data. The explicit
        // sizes below keep the zero bytes, where a plain literal would end at the first one.
        if (png.compare(at + 4, 4, "IDAT") == 0)
            out += std::string("\0\0\0\0IDAT", 8) + std::string("\x35\xAF\x06\x1E", 4);
        else
            out += png.substr(at, 12 + len);
        at += 12 + len;
    }
    return out;
}

}  // namespace

TEST(CoverImageTest, CoversAreCheckedBeforeDecodingAndKeptSmall) {
    std::string error;
    auto small = DecodeCover(Png(300, 200), "c", &error);
    ASSERT_NE(small, nullptr) << error;
    EXPECT_EQ(small->Width(), 300);
    EXPECT_EQ(small->Height(), 200);

    auto big = DecodeCover(Png(2048, 1024), "c", &error);
    ASSERT_NE(big, nullptr) << error;
    // The longer side is brought down to the limit and the other follows in proportion, so a 2:1
    // picture stays 2:1.
    EXPECT_EQ(big->Width(), kMaxCoverSide);
    EXPECT_EQ(big->Height(), kMaxCoverSide / 2);
    EXPECT_EQ(big->Pixels().size(), size_t(kMaxCoverSide) * kMaxCoverSide / 2 * 4);

    // The last field is a piece of text the error must contain, so each refusal is checked for its
    // reason and not just for failing.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } refused[] = {
        {"16000 x 16000", PngHeaderOnly(16000, 16000), "16000 x 16000"},
        {"4097 wide", PngHeaderOnly(4097, 10), "4097 x 10"},
        {"empty image data", WithEmptyImageData(Png(8, 8)), "empty image-data"},
        {"nothing", "", "empty"},
        {"not a picture", "hello, world", "not a picture"},
    };
    for (const Case& c : refused) {
        error.clear();
        EXPECT_EQ(DecodeCover(c.bytes, "c", &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // The limit is inclusive: 4096 passes here, while 4097 was refused above. The error argument
    // may be left out.
    EXPECT_NE(DecodeCover(Png(kMaxCoverSourceSide, 4), "c"), nullptr) << "4096 is still taken";
}

TEST(CoverImageTest, ScalingDownAveragesThePixels) {
    // Two black pixels and two of (200, 100, 50), all opaque. The mean over the four is (100, 50,
    // 25) with alpha still 255.
    std::vector<uint8_t> rgba = {0, 0, 0, 255, 200, 100, 50, 255, 0, 0, 0, 255, 200, 100, 50, 255};
    Texture t("t", 2, 2, rgba);
    auto one = ScaleDownTexture(t, 1);
    ASSERT_EQ(one->Width(), 1);
    EXPECT_EQ(one->Pixels(), (std::vector<uint8_t>{100, 50, 25, 255}));
}
