#pragma once
// Decodes an encoded clip (Ogg Vorbis, MP3, FLAC, WAV bytes held in memory) a block at a time,
// so a long song never sits in memory as PCM. One stream per reader; seeking is by frame.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioStream {
public:
    explicit AudioStream(std::shared_ptr<const std::string> bytes);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    bool Ok() const { return m_File != nullptr; }
    const std::string& Error() const { return m_Error; }
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    int64_t ReportedFrames() const { return m_ReportedFrames; }  // as the container says; may be 0

    // Up to frames interleaved frames; fewer at the end, 0 after it.
    int64_t Read(int16_t* out, int64_t frames);
    bool Seek(int64_t frame);
    int64_t Position() const { return m_Position; }

    // Byte access for the decoder (libsndfile's virtual I/O).
    int64_t IoSize() const;
    int64_t IoSeek(int64_t offset, int whence);
    int64_t IoRead(void* dst, int64_t count);
    int64_t IoTell() const { return m_Offset; }

private:
    std::shared_ptr<const std::string> m_Bytes;
    int64_t m_Offset = 0;
    void* m_File = nullptr;  // SNDFILE*
    int m_SampleRate = 0;
    int m_Channels = 0;
    int64_t m_ReportedFrames = 0;
    int64_t m_Position = 0;
    std::string m_Error;
};

}  // namespace engine
