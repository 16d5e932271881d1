#pragma once
// Finds beats in a decoded device song by window energy, for songs that come without a score.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace dravo {

// One detected beat: 0 ordinary, 1 after a long pause, 2 strong.
struct CustomMusic {
    int32_t noteType = 0;
    float noteTime = 0.0f;  // seconds from the start of the clip
};

struct BeatDetectorSettings {
    float energyThreshold = 0.1f;
    float minBeatInterval = 0.4f;
    float longBeatInterval = 1.0f;
    float graveBeatInterval = 0.3f;
    int32_t sampleWindow = 1024;
};

// Reads the clip one second of interleaved samples at a time into one reusable buffer; windows
// of sampleWindow samples advance by half a window and never cross a second.
std::vector<CustomMusic> DetectBeats(const float* interleaved, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& settings = {});
// The same over any sample store: read(index, count, out) copies up to count interleaved samples
// from index on as floats and returns how many it copied.
using SampleReader = std::function<size_t(size_t index, size_t count, float* out)>;
std::vector<CustomMusic> DetectBeats(const SampleReader& read, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& settings = {});
// The same over 16-bit samples (value / 32768), summed exactly in integers: each half window
// is summed once and shared by the two windows that overlap it.
std::vector<CustomMusic> DetectBeats(const int16_t* interleaved, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& settings = {});

// The 16-bit detector fed one second of interleaved samples at a time (the last may be shorter),
// for audio that is decoded as it is read.
class BeatScanner {
public:
    BeatScanner(int sampleRate, int channels, const BeatDetectorSettings& settings = {});
    void FeedSecond(const int16_t* samples, int64_t count);
    std::vector<CustomMusic> Take() { return std::move(m_Beats); }

private:
    BeatDetectorSettings m_Settings;
    int64_t m_ChunkSamples;
    int64_t m_Start = 0;  // interleaved index of the next second
    float m_Last;
    std::vector<int64_t> m_Halves;
    std::vector<CustomMusic> m_Beats;
};

}  // namespace dravo
