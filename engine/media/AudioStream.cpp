/*
 * Lets libsndfile decode from a string in memory by giving it callbacks that act as a file. The
 * constructor opens the decoder, which calls back into the Io methods to fetch bytes, and Read and
 * Seek then work in frames on top of it. Two positions are kept apart: m_Offset counts encoded
 * bytes, m_Position decoded frames. If opening fails, m_File stays null, m_Error gives the reason,
 * and Read and Seek do nothing.
 */
#include "engine/media/AudioStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {
namespace {

sf_count_t VSize(void* user) { return static_cast<AudioStream*>(user)->IoSize(); }
sf_count_t VSeek(sf_count_t offset, int whence, void* user) { return static_cast<AudioStream*>(user)->IoSeek(offset, whence); }
sf_count_t VRead(void* ptr, sf_count_t count, void* user) { return static_cast<AudioStream*>(user)->IoRead(ptr, count); }
sf_count_t VWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VTell(void* user) { return static_cast<AudioStream*>(user)->IoTell(); }

}  // namespace

AudioStream::AudioStream(std::shared_ptr<const std::string> bytes) : m_Bytes(std::move(bytes)) {
    if (!m_Bytes || m_Bytes->empty()) {
        m_Error = "empty: no audio data";
        return;
    }
    static SF_VIRTUAL_IO io{&VSize, &VSeek, &VRead, &VWrite, &VTell};
    SF_INFO info{};
    // The decoder keeps this as its user pointer, so the object may not move while it is open. The
    // callbacks already run during this call and need m_Bytes and m_Offset set.
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, this);
    if (!f) {
        m_Error = std::string("not audio: ") + sf_strerror(nullptr);
        return;
    }
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.samplerate > 384000) {
        sf_close(f);
        m_Error = "unsupported: " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                  " Hz (at most 8 channels and 384000 Hz)";
        return;
    }
    m_File = f;
    m_SampleRate = info.samplerate;
    m_Channels = info.channels;
    // SF_COUNT_MAX stands for an unknown length; it becomes 0, which tells FromEncoded to count
    // the frames itself.
    m_ReportedFrames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
}

AudioStream::~AudioStream() {
    if (m_File) sf_close(static_cast<SNDFILE*>(m_File));
}

int64_t AudioStream::Read(int16_t* out, int64_t frames) {
    if (!m_File || frames <= 0) return 0;
    sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(m_File), out, frames);
    if (got < 0) got = 0;
    m_Position += got;
    return got;
}

bool AudioStream::Seek(int64_t frame) {
    if (!m_File) return false;
    sf_count_t at = sf_seek(static_cast<SNDFILE*>(m_File), frame, SEEK_SET);
    if (at < 0) return false;
    m_Position = at;
    return true;
}

int64_t AudioStream::IoSize() const { return static_cast<int64_t>(m_Bytes->size()); }

int64_t AudioStream::IoSeek(int64_t offset, int whence) {
    int64_t base = whence == SEEK_CUR ? m_Offset : whence == SEEK_END ? IoSize() : 0;
    // Keeps the offset within the data, so IoRead never sees a negative remainder. With 1000
    // bytes, -100 from the end gives 900, and a read of 200 then returns 100.
    m_Offset = std::clamp<int64_t>(base + offset, 0, IoSize());
    return m_Offset;
}

int64_t AudioStream::IoRead(void* dst, int64_t count) {
    int64_t n = std::clamp<int64_t>(count, 0, IoSize() - m_Offset);
    std::memcpy(dst, m_Bytes->data() + m_Offset, static_cast<size_t>(n));
    m_Offset += n;
    return n;
}

}  // namespace engine
