#pragma once
// Decoded audio held in memory: interleaved float frames at the clip's own rate.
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
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
        : Asset(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels), m_Samples(std::move(samples)) {}

    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    int64_t Frames() const { return m_Channels > 0 ? static_cast<int64_t>(m_Samples.size()) / m_Channels : 0; }
    double Length() const { return m_SampleRate > 0 ? static_cast<double>(Frames()) / m_SampleRate : 0.0; }
    const std::vector<float>& Samples() const { return m_Samples; }

private:
    int m_SampleRate = 0;
    int m_Channels = 0;
    std::vector<float> m_Samples;  // frame-interleaved
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decodes WAV, OGG, FLAC or MP3 (whatever libsndfile reads). Nothing and a reason on failure.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error = nullptr);

}  // namespace engine
