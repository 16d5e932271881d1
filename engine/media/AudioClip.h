#pragma once
// Decoded audio held once in memory: interleaved 16-bit frames at the clip's own rate (half the
// size of floats, so a long song stays small), read as floats in [-1, 1].
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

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
    int64_t Frames() const { return m_Channels > 0 ? static_cast<int64_t>(m_Samples.size()) / m_Channels : 0; }
    double Length() const { return m_SampleRate > 0 ? static_cast<double>(Frames()) / m_SampleRate : 0.0; }
    const std::vector<int16_t>& Samples() const { return m_Samples; }
    float Sample(size_t index) const { return static_cast<float>(m_Samples[index]) * (1.0f / 32768.0f); }
    // Copies count interleaved samples from index on as floats; fewer at the end of the clip.
    size_t ReadSamples(size_t index, size_t count, float* out) const;

private:
    int m_SampleRate = 0;
    int m_Channels = 0;
    std::vector<int16_t> m_Samples;  // frame-interleaved
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Longest audio decoded; longer files are refused rather than filling memory.
constexpr double kMaxClipSeconds = 30.0 * 60.0;

// Decodes WAV, OGG, FLAC or MP3 (whatever libsndfile reads). Nothing and a reason on failure.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error = nullptr);

}  // namespace engine
