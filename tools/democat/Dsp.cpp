/*
 * Provides the shared sine table, a stereo reverb, level meters and the mastering chain. The
 * reverb keeps its delay lines between calls, so successive blocks continue the same tail.
 * Mastering works in place in a fixed order: filters, loudness gain, limiter, fades. The limiter
 * has to follow the gain, which can push peaks over the ceiling.
 */
#include "democat/Dsp.h"

#include <algorithm>
#include <deque>

namespace dravo::democat {

namespace {
// Delay lengths in samples. The right side adds the spread to each, so 1116 becomes 1139 and the
// two tails differ.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}

// Room size 0 to 1 maps to a feedback of 0.7 to 0.98; at 1 or more the tail would not die away.
Reverb::Reverb(float roomSize, float damping)
    : m_Feedback(0.7f + 0.28f * roomSize), m_Damp(damping) {
    for (int side = 0; side < 2; ++side) {
        for (int len : kCombTuning) m_Combs[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
        for (int len : kAllPassTuning) m_AllPasses[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
    }
}

// Adds to what out already holds. It must not be the same buffer as in, because the second side
// reads both input channels again.
void Reverb::Process(const Stereo& in, Stereo& out, float wet) {
    const size_t n = std::min(in.Frames(), out.Frames());
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& src = side == 0 ? in.left : in.right;
        std::vector<float>& dst = side == 0 ? out.left : out.right;
        for (size_t i = 0; i < n; ++i) {
            // Both sides get the same mono sum, so stereo width comes from their delay lengths
            // alone.
            float input = (src[i] + (side == 0 ? in.right[i] : in.left[i])) * 0.015f;
            float acc = 0.f;
            for (Comb& c : m_Combs[side]) {
                float y = c.buf[c.pos];
                // A one-pole low-pass inside the feedback loop makes high frequencies fade sooner
                // than low ones.
                c.store = y * (1.f - m_Damp) + c.store * m_Damp;
                c.buf[c.pos] = input + c.store * m_Feedback;
                if (++c.pos == c.buf.size()) c.pos = 0;
                acc += y;
            }
            // The combs run in parallel, but these run in series to smear the echoes.
            for (AllPass& a : m_AllPasses[side]) {
                float b = a.buf[a.pos];
                a.buf[a.pos] = acc + b * 0.5f;
                if (++a.pos == a.buf.size()) a.pos = 0;
                acc = b - acc;
            }
            dst[i] += acc * wet;
        }
    }
}

namespace {
const std::vector<float> kSineValues = [] {
    // One extra entry repeats the start of the cycle, so interpolation can read the next entry
    // without wrapping.
    std::vector<float> t(kSineTableSize + 1);
    for (int i = 0; i <= kSineTableSize; ++i) t[i] = float(std::sin(2.0 * kPi * i / kSineTableSize));
    return t;
}();
}  // namespace
// Must stay below the vector, since objects in one source file are initialised in order of
// definition.
const float* const kSineTable = kSineValues.data();

float Peak(const Stereo& s) {
    float p = 0.f;
    for (size_t i = 0; i < s.Frames(); ++i) p = std::max({p, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return p;
}

float Rms(const Stereo& s) {
    if (s.Frames() == 0) return 0.f;
    double acc = 0.0;
    for (size_t i = 0; i < s.Frames(); ++i) acc += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    return float(std::sqrt(acc / (2.0 * s.Frames())));
}

void Master(Stereo& mix, const MasterSettings& settings) {
    const size_t n = mix.Frames();
    if (n == 0) return;
    // DC blocker and optional tone roll-off.
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& x = side == 0 ? mix.left : mix.right;
        float prevIn = 0.f, prevOut = 0.f;
        Svf lp; if (settings.lowpassHz > 0.f) lp.Set(settings.lowpassHz, 0.f);
        for (size_t i = 0; i < n; ++i) {
            // Removes constant offset: the pole at 0.9995 puts the cutoff near 3.5 Hz at 44100 Hz.
            float y = x[i] - prevIn + 0.9995f * prevOut;
            prevIn = x[i]; prevOut = y;
            if (settings.lowpassHz > 0.f) { lp.Process(y); y = lp.low; }
            x[i] = y;
        }
    }
    // Loudness: scale to the target RMS.
    float rms = Rms(mix);
    // Near silence is left alone, as dividing by a tiny level would blow up noise.
    if (rms > 1e-6f) {
        float gain = settings.targetRms / rms;
        for (size_t i = 0; i < n; ++i) { mix.left[i] *= gain; mix.right[i] *= gain; }
    }
    // Look-ahead limiter: the gain reaches its target before the peak arrives, then recovers slowly.
    const size_t look = size_t(0.004 * kSampleRate);
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        float a = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
        // With a ceiling of 0.9, a peak of 1.2 needs a gain of 0.75.
        need[i] = a > settings.ceiling ? settings.ceiling / a : 1.f;
    }
    // Sliding minimum of the needed gain over the look-ahead window.
    std::vector<float> windowMin(n);
    std::deque<size_t> q;
    // The queue holds indexes whose gains increase from front to back, so the front is the
    // window's minimum. The extra look rounds finish the last outputs, and the final sample's
    // index stays queued so the queue is never empty when read.
    for (size_t i = 0; i < n + look; ++i) {
        if (i < n) {
            while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
            q.push_back(i);
        }
        if (i >= look) {
            size_t out = i - look;
            while (!q.empty() && q.front() < out) q.pop_front();
            windowMin[out] = need[q.front()];
        }
    }
    // A full drop from 1 to 0 takes the look-ahead length, 176 samples at 44100 Hz, so smaller
    // drops finish before their peak.
    const float attackStep = 1.f / float(look);
    // Recovery is exponential with a time constant of 0.12 s.
    const float release = 1.f - std::exp(-1.f / (0.12f * kSampleRate));
    float g = 1.f;
    for (size_t i = 0; i < n; ++i) {
        float target = windowMin[i];
        if (target < g) g = std::max(target, g - attackStep);
        else g += (target - g) * release;
        g = std::min(g, need[i]);   // never let a peak through
        mix.left[i] *= g; mix.right[i] *= g;
    }
    // Fades.
    const size_t fadeIn = size_t(settings.fadeInSec * kSampleRate);
    // A zero fade length skips the loop, and with it the division by zero.
    for (size_t i = 0; i < std::min(fadeIn, n); ++i) {
        float f = float(i) / float(fadeIn); mix.left[i] *= f; mix.right[i] *= f;
    }
    // Capped at the mix length to keep the indexes counted back from the end in range. The last
    // sample becomes zero.
    const size_t fadeOut = std::min(n, size_t(settings.fadeOutSec * kSampleRate));
    for (size_t i = 0; i < fadeOut; ++i) {
        float f = float(i) / float(fadeOut);
        mix.left[n - 1 - i] *= f; mix.right[n - 1 - i] *= f;
    }
}

}  // namespace dravo::democat
