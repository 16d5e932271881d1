#include "content/BeatTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dravo {
namespace {

// Onset strength with its slow level taken away (about a second around each frame), clipped at
// zero and scaled to unit deviation, so one weight of tempo against onsets fits every song.
std::vector<float> Normalised(const std::vector<float>& raw, double frameRate) {
    const int n = static_cast<int>(raw.size());
    const int half = std::max(1, static_cast<int>(std::lround(frameRate * 0.5)));
    std::vector<double> prefix(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 0; i < n; ++i) prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + raw[static_cast<size_t>(i)];
    std::vector<float> out(static_cast<size_t>(n));
    double sumSq = 0;
    for (int i = 0; i < n; ++i) {
        int a = std::max(0, i - half), b = std::min(n, i + half + 1);
        double mean = (prefix[static_cast<size_t>(b)] - prefix[static_cast<size_t>(a)]) / (b - a);
        double v = std::max(0.0, raw[static_cast<size_t>(i)] - mean);
        out[static_cast<size_t>(i)] = static_cast<float>(v);
        sumSq += v * v;
    }
    const double deviation = std::sqrt(sumSq / std::max(n, 1));
    if (deviation > 0)
        for (float& v : out) v = static_cast<float>(v / deviation);
    // A light smoothing (one frame either side) so that a beat a frame off its onset still scores.
    std::vector<float> smooth(out.size());
    for (int i = 0; i < n; ++i) {
        float l = out[static_cast<size_t>(std::max(0, i - 1))], r = out[static_cast<size_t>(std::min(n - 1, i + 1))];
        smooth[static_cast<size_t>(i)] = 0.25f * l + 0.5f * out[static_cast<size_t>(i)] + 0.25f * r;
    }
    return smooth;
}

// The peak of v near frame i, to a fraction of a frame (parabola through the top three values).
double RefinedPeak(const std::vector<float>& v, int i, int reach) {
    const int n = static_cast<int>(v.size());
    int best = i;
    for (int j = std::max(1, i - reach); j <= std::min(n - 2, i + reach); ++j)
        if (v[static_cast<size_t>(j)] > v[static_cast<size_t>(best)]) best = j;
    if (best <= 0 || best >= n - 1) return best;
    double a = v[static_cast<size_t>(best - 1)], b = v[static_cast<size_t>(best)], c = v[static_cast<size_t>(best + 1)];
    double d = a - 2 * b + c;
    return d < 0 ? best + std::clamp(0.5 * (a - c) / d, -0.5, 0.5) : best;
}

}  // namespace

BeatTracker::BeatTracker(int sampleRate, int channels, const BeatTrackerSettings& settings)
    : m_Settings(settings), m_Onsets(sampleRate, channels) {}

std::vector<TrackedBeat> BeatTracker::Beats() const {
    const std::vector<float>& raw = m_Onsets.Strength();
    const std::vector<float>& level = m_Onsets.Level();
    const double rate = m_Onsets.FrameRate();
    const int n = static_cast<int>(raw.size());
    if (n < 3 || rate <= 0) return {};

    // The song's loud level: the level most of its frames stay under.
    std::vector<float> sorted(level);
    std::nth_element(sorted.begin(), sorted.begin() + (n * 95) / 100, sorted.end());
    const float loud = sorted[static_cast<size_t>((n * 95) / 100)];
    if (loud <= -90.0f) return {};  // silent
    const float silence = static_cast<float>(loud - m_Settings.silenceBelowPeak);

    const std::vector<float> onset = Normalised(raw, rate);
    const std::vector<float> period = EstimateLocalPeriods(onset, rate, m_Settings.tempo);

    // Best score of a beat sequence ending on each frame: its onset plus the best earlier
    // sequence, less a penalty for a spacing unlike the local period. The period is read over a
    // window of several seconds, so near a change of tempo it moves before the music does (and
    // after): there a spacing as long as the period on either side of the window costs nothing,
    // and the beats stay on the onsets up to the change.
    std::vector<double> score(static_cast<size_t>(n));
    std::vector<int> previous(static_cast<size_t>(n), -1);
    const double tightness = m_Settings.tightness;
    const float longest = *std::max_element(period.begin(), period.end());
    std::vector<double> logSpacing(static_cast<size_t>(2.0 * longest) + 3, 0.0);
    for (size_t d = 1; d < logSpacing.size(); ++d) logSpacing[d] = std::log(static_cast<double>(d));
    const int reach = std::max(1, static_cast<int>(std::lround(m_Settings.tempo.windowSeconds * rate / 2)));
    for (int t = 0; t < n; ++t) {
        const double here = period[static_cast<size_t>(t)];
        const double before = period[static_cast<size_t>(std::max(0, t - reach))];
        const double after = period[static_cast<size_t>(std::min(n - 1, t + reach))];
        const double shortest = std::min({here, before, after}), longestHere = std::max({here, before, after});
        const double logHere = std::log(here), logBefore = std::log(before), logAfter = std::log(after);
        const int from = std::max(0, t - static_cast<int>(std::lround(2.0 * longestHere)));
        const int to = t - static_cast<int>(std::lround(0.5 * shortest));
        double best = 0;
        int arg = -1;
        for (int p = from; p <= to; ++p) {
            const double ls = logSpacing[static_cast<size_t>(t - p)];
            double lr = ls - logHere;
            double off = lr * lr;
            lr = ls - logBefore;
            off = std::min(off, lr * lr);
            lr = ls - logAfter;
            off = std::min(off, lr * lr);
            double v = score[static_cast<size_t>(p)] - tightness * off;
            if (v > best) {
                best = v;
                arg = p;
            }
        }
        score[static_cast<size_t>(t)] = onset[static_cast<size_t>(t)] + best;
        previous[static_cast<size_t>(t)] = arg;
    }
    // The sequence ends on the best frame of the last two periods.
    const int tail = std::max(1, static_cast<int>(std::lround(2.0 * period.back())));
    int end = n - 1;
    for (int t = std::max(0, n - tail); t < n; ++t)
        if (score[static_cast<size_t>(t)] > score[static_cast<size_t>(end)]) end = t;
    std::vector<int> frames;
    for (int t = end; t >= 0; t = previous[static_cast<size_t>(t)]) frames.push_back(t);
    std::reverse(frames.begin(), frames.end());

    // The sequence runs on through a lead-in and a fade without onsets; beats there are dropped
    // from both ends, as long as their onset is weaker than half the typical beat's.
    if (!frames.empty()) {
        double sumSq = 0;
        for (int f : frames) sumSq += double(onset[static_cast<size_t>(f)]) * onset[static_cast<size_t>(f)];
        const float weak = static_cast<float>(0.5 * std::sqrt(sumSq / frames.size()));
        auto peak = [&](int f) {
            float v = 0;
            for (int j = std::max(0, f - 2); j <= std::min(n - 1, f + 2); ++j) v = std::max(v, onset[static_cast<size_t>(j)]);
            return v;
        };
        size_t first = 0, last = frames.size();
        while (first < last && peak(frames[first]) < weak) ++first;
        while (last > first && peak(frames[last - 1]) < weak) --last;
        frames = std::vector<int>(frames.begin() + static_cast<std::ptrdiff_t>(first),
                                  frames.begin() + static_cast<std::ptrdiff_t>(last));
    }

    std::vector<TrackedBeat> beats;
    const int near = std::max(1, static_cast<int>(std::lround(rate * 0.1)));
    for (int f : frames) {
        // No beat where the song is silent around it.
        float around = -120.0f;
        for (int j = std::max(0, f - near); j <= std::min(n - 1, f + near); ++j) around = std::max(around, level[static_cast<size_t>(j)]);
        if (around < silence) continue;
        TrackedBeat beat;
        beat.time = std::max(0.0, m_Onsets.FrameTime(RefinedPeak(onset, f, 1)));
        float strength = 0;
        for (int j = std::max(0, f - 2); j <= std::min(n - 1, f + 2); ++j) strength = std::max(strength, raw[static_cast<size_t>(j)]);
        beat.strength = strength;
        beats.push_back(beat);
    }
    return beats;
}

std::vector<CustomMusic> ClassifyBeats(const std::vector<TrackedBeat>& beats, const BeatTrackerSettings& st) {
    std::vector<CustomMusic> out;
    if (beats.empty()) return out;
    // The strongest quarter of the beats, ties at the edge included.
    std::vector<float> strengths;
    for (const TrackedBeat& b : beats) strengths.push_back(b.strength);
    std::sort(strengths.begin(), strengths.end());
    const size_t quarter = (strengths.size() + 3) / 4;
    const float accent = strengths[strengths.size() - quarter];
    const float median = strengths[strengths.size() / 2];  // beats all alike have no accents
    double last = -st.minBeatInterval;
    for (const TrackedBeat& b : beats) {
        CustomMusic m;
        m.noteTime = static_cast<float>(b.time);
        m.noteType = b.time - last >= st.longBeatInterval ? 1 : b.strength >= accent && b.strength > median ? 2 : 0;
        out.push_back(m);
        last = b.time;
    }
    return out;
}

std::vector<CustomMusic> BeatTracker::Take() const { return ClassifyBeats(Beats(), m_Settings); }

}  // namespace dravo
