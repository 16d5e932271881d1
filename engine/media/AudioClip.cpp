#include "engine/media/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : Asset(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels) {
    m_Samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        m_Samples[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

size_t AudioClip::ReadSamples(size_t index, size_t count, float* out) const {
    if (index >= m_Samples.size()) return 0;
    size_t n = std::min(count, m_Samples.size() - index);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(m_Samples[index + i]) * (1.0f / 32768.0f);
    return n;
}

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.samplerate > 384000) {
        sf_close(file);
        if (error) *error = "unsupported channel count or sample rate";
        return nullptr;
    }
    const sf_count_t maxFrames = static_cast<sf_count_t>(kMaxClipSeconds * info.samplerate);
    std::vector<int16_t> samples;
    // Some formats (MP3, OGG) report an estimated frame count: reserve it (within the limit) and
    // read in blocks, so the clip is built without a second copy.
    if (info.frames > 0) samples.reserve(static_cast<size_t>(std::min(info.frames, maxFrames) * info.channels));
    constexpr sf_count_t kBlock = 4096;
    std::vector<int16_t> block(static_cast<size_t>(kBlock * info.channels));
    sf_count_t total = 0;
    for (;;) {
        sf_count_t got = sf_readf_short(file, block.data(), kBlock);
        if (got <= 0) break;
        total += got;
        if (total > maxFrames) {
            sf_close(file);
            if (error) *error = "longer than the longest song the game takes";
            return nullptr;
        }
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    int err = sf_error(file);
    sf_close(file);
    if (err != SF_ERR_NO_ERROR || info.channels <= 0 || info.samplerate <= 0) {
        if (error) *error = err != SF_ERR_NO_ERROR ? sf_error_number(err) : "no audio channels";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

}  // namespace engine
