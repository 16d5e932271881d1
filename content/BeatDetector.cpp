/*
 * Finds beats by loudness: a window moves by half its length over interleaved samples, and when
 * its mean absolute value is above a threshold and it lies far enough from the last beat, it
 * becomes a beat. Work goes in blocks of one second; windows do not cross a block's end, but the
 * last beat's time carries over. Float samples are read through a SampleReader, while 16-bit ones
 * go through BeatScanner, which applies the same tests to seconds fed in order.
 */
#include "content/BeatDetector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dravo {

std::vector<CustomMusic> DetectBeats(const float* interleaved, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& st) {
    if (!interleaved) return {};
    const size_t total = frames > 0 && channels > 0 ? static_cast<size_t>(frames * channels) : 0;
    SampleReader read = [interleaved, total](size_t index, size_t count, float* out) {
        if (index >= total) return size_t{0};
        size_t n = std::min(count, total - index);
        std::memcpy(out, interleaved + index, n * sizeof(float));
        return n;
    };
    return DetectBeats(read, frames, channels, sampleRate, st);
}

std::vector<CustomMusic> DetectBeats(const SampleReader& read, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& st) {
    std::vector<CustomMusic> beats;
    const int64_t R = sampleRate, C = channels;
    const int64_t L = R * C;
    const int64_t T = frames * C;
    if (T <= 0 || L <= 0 || !read) return beats;
    const int64_t window = st.sampleWindow;
    const int64_t hop = window / 2;
    // The first gap is then t + minBeatInterval: with an interval of 0.2, a window at 0.5 s has
    // gap 0.7 and passes, while one at 0 s has gap 0.2 and does not.
    float last = -st.minBeatInterval;
    std::vector<float> buffer(static_cast<size_t>(L));
    for (int64_t s = 0; s < T; s += L) {
        const int64_t n = std::min(L, T - s);
        read(static_cast<size_t>(s), static_cast<size_t>(n), buffer.data());
        for (int64_t w = 0; w < n - window; w += hop) {
            float sum = 0.0f;
            for (int64_t i = 0; i < window; ++i) sum += std::fabs(buffer[static_cast<size_t>(w + i)]);
            const float e = sum / static_cast<float>(window);
            if (e <= st.energyThreshold) continue;
            // Positions count the samples of all channels: for 44100 Hz stereo L is 88200, so s =
            // 88200 and w = 44100 give 1.5 s.
            const float t = static_cast<float>(s + w) / static_cast<float>(L);
            const float gap = t - last;
            if (gap <= st.minBeatInterval) continue;
            int32_t type = 0;
            // The long gap is tested first, so it gives type 1 even when the window is also loud
            // enough for type 2.
            if (gap >= st.longBeatInterval)
                type = 1;
            else if (e >= st.graveBeatInterval)
                type = 2;
            beats.push_back({type, t});
            last = t;
        }
    }
    return beats;
}

BeatScanner::BeatScanner(int sampleRate, int channels, const BeatDetectorSettings& settings)
    : m_Settings(settings),
      m_ChunkSamples(static_cast<int64_t>(sampleRate) * channels),
      m_Last(-settings.minBeatInterval) {}

void BeatScanner::FeedSecond(const int16_t* chunk, int64_t n) {
    const int64_t window = m_Settings.sampleWindow;
    const int64_t hop = window / 2;
    const int64_t s = m_Start;
    // Advanced before the checks, so a missing or empty chunk still takes up its second and later
    // beats keep their times.
    m_Start += m_ChunkSamples;
    if (!chunk || n <= 0 || m_ChunkSamples <= 0 || hop <= 0 || window != 2 * hop) return;
    n = std::min(n, m_ChunkSamples);
    m_Halves.assign(static_cast<size_t>(n / hop + 1), 0);
    for (int64_t h = 0; (h + 1) * hop <= n; ++h) {
        int64_t sum = 0;
        for (int64_t i = h * hop; i < (h + 1) * hop; ++i) sum += chunk[i] < 0 ? -int64_t(chunk[i]) : int64_t(chunk[i]);
        m_Halves[static_cast<size_t>(h)] = sum;
    }
    for (int64_t w = 0, h = 0; w < n - window; w += hop, ++h) {
        // Neighbouring windows share a half, so each half is summed only once: with a window of 4,
        // the one at w = 2 is samples 2 and 3 plus samples 4 and 5.
        const int64_t sum = m_Halves[static_cast<size_t>(h)] + m_Halves[static_cast<size_t>(h + 1)];
        // Dividing by 32768 brings 16-bit values to a scale of 0 to 1: four samples of 16384 sum
        // to 65536 and give 0.5.
        const float e = static_cast<float>(static_cast<double>(sum) / 32768.0 / static_cast<double>(window));
        if (e <= m_Settings.energyThreshold) continue;
        const float t = static_cast<float>(s + w) / static_cast<float>(m_ChunkSamples);
        const float gap = t - m_Last;
        if (gap <= m_Settings.minBeatInterval) continue;
        int32_t type = 0;
        if (gap >= m_Settings.longBeatInterval)
            type = 1;
        else if (e >= m_Settings.graveBeatInterval)
            type = 2;
        m_Beats.push_back({type, t});
        m_Last = t;
    }
}

std::vector<CustomMusic> DetectBeats(const int16_t* samples, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& st) {
    const int64_t L = static_cast<int64_t>(sampleRate) * channels;
    const int64_t T = frames * channels;
    if (T <= 0 || L <= 0 || !samples) return {};
    BeatScanner scanner(sampleRate, channels, st);
    // Only the last piece may be shorter than a second, because the scanner takes each call as the
    // next whole second.
    for (int64_t s = 0; s < T; s += L) scanner.FeedSecond(samples + s, std::min(L, T - s));
    return scanner.Take();
}

}  // namespace dravo
