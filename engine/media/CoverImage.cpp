/*
 * Turns the bytes of a picture file into an RGBA texture of limited size. DecodeCoverFile checks
 * and reads the file and hands the bytes to DecodeCover, which runs cheap checks first (byte
 * count, PNG chunks, the size in the header) and only then decodes the pixels. A picture over the
 * side limit is shrunk by ScaleDownTexture. A refusal at any step returns null, with the reason in
 * error if one was given.
 */
#include "engine/media/CoverImage.h"

#include <sys/stat.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Each byte is widened before the shift, as a plain unsigned char would become a signed int. The
// bytes 0, 0, 1, 2 give 258.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A PNG's chunks up to its image data: the decoder is never handed an empty image-data chunk.
bool CheckPngChunks(const std::string& bytes, std::string* error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;  // not a PNG
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;
    bool sawData = false;
    // Each round needs the 8 bytes of length and type. The loop leaves at the end chunk, at a
    // chunk longer than the rest, or when fewer than 8 bytes remain.
    while (at + 8 <= bytes.size()) {
        const uint32_t length = BigEndian32(p + at);
        const bool data = std::memcmp(p + at + 4, "IDAT", 4) == 0;
        if (data && length == 0) {
            if (error) *error = "a PNG with an empty image-data chunk";
            return false;
        }
        // Noted before the cut-short test below, so a picture whose data chunk is truncated still
        // goes to the decoder.
        sawData = sawData || data;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) break;
        if (length > bytes.size() - at - 8) break;  // cut short: the decoder reports it
        // Length, type and checksum take 4 bytes each, and length counts only the data between
        // them: a chunk with 13 data bytes is 25 bytes long.
        at += 12 + static_cast<size_t>(length);
    }
    if (!sawData) {
        if (error) *error = "a PNG without image data";
        return false;
    }
    return true;
}

}  // namespace

// Averages a box of source pixels for each target pixel and keeps the proportions: 2000 x 1000
// with maxSide 500 becomes 500 x 250 from boxes of 4 x 4. A picture that already fits is copied,
// never enlarged.
std::shared_ptr<Texture> ScaleDownTexture(const Texture& source, int maxSide) {
    const int w = source.Width(), h = source.Height();
    if (w <= maxSide && h <= maxSide) return std::make_shared<Texture>(source.Name(), w, h, source.Pixels());
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    // A very thin picture keeps at least one pixel: 1000 x 3 scaled to 100 would otherwise be 0
    // high.
    const int tw = std::max(1, static_cast<int>(w * scale + 0.5));
    const int th = std::max(1, static_cast<int>(h * scale + 0.5));
    const std::vector<uint8_t>& src = source.Pixels();
    std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4);
    for (int y = 0; y < th; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * h / th);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * h / th));
        for (int x = 0; x < tw; ++x) {
            // Boxes meet without gap or overlap even when the sizes do not divide: 5 columns into
            // 3 gives 0-1, 1-3 and 3-5, the end excluded. The 64-bit product cannot overflow, and
            // the lower bound of x0 + 1 keeps n above zero.
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * w / tw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * w / tw));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            // Adding half of n rounds to nearest: a sum of 10 over 4 pixels gives 3, not 2.
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * tw + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return std::make_shared<Texture>(source.Name(), tw, th, std::move(out));
}

std::shared_ptr<Texture> DecodeCover(const std::string& bytes, const std::string& name, std::string* error) {
    // stb_image takes the length as an int, so a larger size could not be passed on.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = bytes.empty() ? "empty picture file" : "picture file too large";
        return nullptr;
    }
    if (!CheckPngChunks(bytes, error)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Reads only the header, so an oversized picture is refused before memory is taken for its
    // pixels.
    if (!stbi_info_from_memory(data, size, &w, &h, &comp)) {
        if (error) *error = std::string("not a picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxCoverSourceSide || h > kMaxCoverSourceSide) {
        if (error)
            *error = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                     std::to_string(kMaxCoverSourceSide) + " a side)";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; comp still receives the file's own
    // channel count, so the copy below uses 4.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &comp, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode picture";
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    auto texture = std::make_shared<Texture>(name, w, h, std::move(rgba));
    return w > kMaxCoverSide || h > kMaxCoverSide ? ScaleDownTexture(*texture, kMaxCoverSide) : texture;
}

std::shared_ptr<Texture> DecodeCoverFile(const std::string& path, const std::string& name, std::string* error) {
    struct stat st {};
    // Folders and devices are refused here, and the size is checked before the buffer is
    // allocated. An empty file passes and is refused by DecodeCover.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "not a file: " + path;
        return nullptr;
    }
    if (st.st_size > kMaxCoverBytes) {
        if (error) *error = "picture file too large: " + path;
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    // A file that has become shorter since stat fails here, because read must deliver the full
    // size.
    if (!in || !in.read(bytes.data(), st.st_size)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return DecodeCover(bytes, name, error);
}

}  // namespace engine
