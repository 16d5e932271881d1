#include "content/BeatDetector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dravo {

std::vector<CustomMusic> DetectBeats(const float* interleaved, int64_t frames, int channels, int sampleRate,
                                     const BeatDetectorSettings& st) {
    std::vector<CustomMusic> beats;
    const int64_t R = sampleRate, C = channels;
    const int64_t L = R * C;
    const int64_t T = frames * C;
    if (T <= 0 || L <= 0 || !interleaved) return beats;
    const int64_t window = st.sampleWindow;
    const int64_t hop = window / 2;
    float last = -st.minBeatInterval;
    std::vector<float> buffer(static_cast<size_t>(L));
    for (int64_t s = 0; s < T; s += L) {
        const int64_t n = std::min(L, T - s);
        std::memcpy(buffer.data(), interleaved + s, static_cast<size_t>(n) * sizeof(float));
        for (int64_t w = 0; w < n - window; w += hop) {
            float sum = 0.0f;
            for (int64_t i = 0; i < window; ++i) sum += std::fabs(buffer[static_cast<size_t>(w + i)]);
            const float e = sum / static_cast<float>(window);
            if (e <= st.energyThreshold) continue;
            const float t = static_cast<float>(s + w) / static_cast<float>(L);
            const float gap = t - last;
            if (gap <= st.minBeatInterval) continue;
            int32_t type = 0;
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

}  // namespace dravo
