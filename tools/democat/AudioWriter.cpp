/*
 * Turns stereo float buffers into Ogg Vorbis or 16-bit WAV files through libsndfile, and measures
 * the peak of a file as it decodes. Both writers share one helper that interleaves and writes
 * block by block. The Ogg writer then loads the finished file, replaces the serial and checksum of
 * each page in memory and writes the bytes back over it.
 */
#include "democat/AudioWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace dravo::democat {

namespace {

// A negative quality skips the encoder quality command, as the PCM writer needs. A short write
// ends the loop and makes the result false.
bool WriteWith(const std::string& path, const Stereo& audio, int format, double quality) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "democat: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (quality >= 0.0) sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const size_t block = 8192;
    std::vector<float> inter(block * 2);
    bool ok = true;
    for (size_t at = 0; at < audio.Frames() && ok; at += block) {
        size_t n = std::min(block, audio.Frames() - at);
        for (size_t i = 0; i < n; ++i) {
            inter[2 * i] = audio.left[at + i];
            inter[2 * i + 1] = audio.right[at + i];
        }
        ok = sf_writef_float(file, inter.data(), sf_count_t(n)) == sf_count_t(n);
    }
    // Closing can still flush data and the header, so its error counts as a failed write.
    if (sf_close(file) != 0) ok = false;
    return ok;
}

// Ogg's checksum runs from the top bit down, starts at zero and has no final inversion, so a
// zlib-style CRC-32 would not match. Entry 1 of the table shifts its bit out on the eighth step
// and becomes 0x04C11DB7.
uint32_t OggCrc(const unsigned char* data, size_t len) {
    // Built once, thread-safely: songs are encoded on several threads.
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < len; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ data[i]];
    return crc;
}

}  // namespace

// Works in place, so a false result can leave earlier pages already changed.
bool SetOggSerial(std::string& bytes, uint32_t serial) {
    size_t pos = 0;
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    while (pos + 27 <= bytes.size()) {
        if (bytes.compare(pos, 4, "OggS") != 0) return false;
        const size_t segments = data[pos + 26];
        if (pos + 27 + segments > bytes.size()) return false;
        size_t body = 0;
        // Each table byte gives one segment's size: two segments of 255 and 10 make a page of 27 +
        // 2 + 265 = 294 bytes.
        for (size_t s = 0; s < segments; ++s) body += data[pos + 27 + s];
        const size_t pageLen = 27 + segments + body;
        if (pos + pageLen > bytes.size()) return false;
        for (int k = 0; k < 4; ++k) data[pos + 14 + k] = uint8_t(serial >> (8 * k));
        // The checksum counts its own field as zero, so clear it before the CRC runs.
        for (int k = 0; k < 4; ++k) data[pos + 22 + k] = 0;
        uint32_t crc = OggCrc(data + pos, pageLen);
        for (int k = 0; k < 4; ++k) data[pos + 22 + k] = uint8_t(crc >> (8 * k));
        pos += pageLen;
    }
    return pos == bytes.size();
}

bool WriteOggVorbis(const std::string& path, const Stereo& audio, double quality) {
    if (!WriteWith(path, audio, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality)) return false;
    std::string bytes;
    {
        // The inner scope closes the reader before the same path is truncated for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!SetOggSerial(bytes, 0x44524156u)) {
        std::fprintf(stderr, "democat: unexpected Ogg layout in %s\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

float DecodedPeak(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // -1 marks a file that won't open; a silent one gives 0.
    if (!file) return -1.f;
    std::vector<float> block(8192 * size_t(info.channels));
    float peak = 0.f;
    sf_count_t got;
    while ((got = sf_readf_float(file, block.data(), 8192)) > 0)
        for (size_t i = 0; i < size_t(got) * info.channels; ++i) peak = std::max(peak, std::fabs(block[i]));
    sf_close(file);
    return peak;
}

bool WriteWav16(const std::string& path, const Stereo& audio) {
    return WriteWith(path, audio, SF_FORMAT_WAV | SF_FORMAT_PCM_16, -1.0);
}

}  // namespace dravo::democat
