#pragma once
// Audio held once in memory, in one of two forms: decoded interleaved 16-bit frames (short
// sounds), or the encoded file itself, decoded a block at a time while it plays (songs: a
// five-minute song stays a few megabytes). Samples read as floats in [-1, 1].
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "engine/assets/Asset.h"
#include "engine/media/AudioStream.h"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
        : Asset(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels), m_Samples(std::move(samples)) {}
    // From float samples in [-1, 1] (clamped).
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);

    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    // An encoded clip: header read and frames counted now; samples decoded when read.
    static std::shared_ptr<AudioClip> FromEncoded(std::string name, std::shared_ptr<const std::string> bytes,
                                                  std::string* error = nullptr);
    bool Streamed() const { return m_Encoded != nullptr; }
    std::unique_ptr<AudioStream> OpenStream() const;

    int64_t Frames() const {
        if (m_Encoded) return m_StreamFrames;
        return m_Channels > 0 ? static_cast<int64_t>(m_Samples.size()) / m_Channels : 0;
    }
    double Length() const { return m_SampleRate > 0 ? static_cast<double>(Frames()) / m_SampleRate : 0.0; }
    // Decoded samples; empty for an encoded clip.
    const std::vector<int16_t>& Samples() const { return m_Samples; }
    float Sample(size_t index) const { return static_cast<float>(m_Samples[index]) * (1.0f / 32768.0f); }
    // Copies count interleaved samples from index on as floats; fewer at the end of the clip.
    size_t ReadSamples(size_t index, size_t count, float* out) const;
    // Reads the whole clip in order, one block of whole frames at a time (either form).
    void ForEachBlock(int64_t blockFrames, const std::function<void(const int16_t* samples, int64_t frames)>& f) const;

private:
    int m_SampleRate = 0;
    int m_Channels = 0;
    std::vector<int16_t> m_Samples;  // frame-interleaved
    std::shared_ptr<const std::string> m_Encoded;
    int64_t m_StreamFrames = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Longest audio decoded; longer files are refused rather than filling memory.
constexpr double kMaxClipSeconds = 30.0 * 60.0;

// Largest audio file taken into memory.
constexpr int64_t kMaxEncodedBytes = 512ll * 1024 * 1024;

// Decodes WAV, OGG, FLAC or MP3 (whatever libsndfile reads). Nothing and a reason on failure.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error = nullptr);
// Reads the file as an encoded clip (for songs). Nothing and a reason on failure.
std::shared_ptr<AudioClip> LoadEncodedAudioFile(const std::string& path, const std::string& name,
                                                std::string* error = nullptr);

}  // namespace engine
