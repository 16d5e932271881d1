#include "engine/media/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

namespace engine {

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& name, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    std::vector<float> samples;
    if (info.frames > 0 && info.channels > 0) samples.reserve(static_cast<size_t>(info.frames * info.channels));
    // Read in blocks: some formats (MP3, OGG) report an estimated frame count.
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<size_t>(kBlock * std::max(info.channels, 1)));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), kBlock);
        if (got <= 0) break;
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
