#include "content/TempoEstimator.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dravo {
namespace {

std::vector<double> Hann(int n) {
    std::vector<double> w(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) w[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / n);
    return w;
}

}  // namespace

std::vector<float> EstimateLocalPeriods(const std::vector<float>& envelope, double frameRate,
                                        const TempoSettings& st) {
    const int frames = static_cast<int>(envelope.size());
    if (frames == 0 || frameRate <= 0) return {};
    const int lo = std::max(2, static_cast<int>(std::lround(st.shortestPeriod * frameRate)));
    const int hi = std::max(lo, static_cast<int>(std::lround(st.longestPeriod * frameRate)));
    const int states = hi - lo + 1;
    const int comb = 4;  // multiples of the period each comb filter adds up
    const int maxLag = hi * comb + comb;
    const int half = std::max(1, static_cast<int>(std::lround(st.windowSeconds * frameRate / 2)));
    const double halfBelow = st.fastestBeat * frameRate;
    const int step = std::max(1, static_cast<int>(std::lround(st.stepSeconds * frameRate)));

    std::vector<double> prior(static_cast<size_t>(states));
    for (int s = 0; s < states; ++s) {
        double octaves = std::log2((lo + s) / (st.preferredPeriod * frameRate)) / st.priorWidth;
        prior[static_cast<size_t>(s)] = std::exp(-0.5 * octaves * octaves);
    }

    std::vector<int> centres;
    for (int c = 0; c < frames; c += step) centres.push_back(c);
    const int blocks = static_cast<int>(centres.size());
    std::vector<float> observation(static_cast<size_t>(blocks) * states);
    std::vector<double> segment, ac(static_cast<size_t>(maxLag + 1));
    std::vector<float> acs(static_cast<size_t>(blocks) * (maxLag + 1));  // kept to refine the path
    int fftSize = 64;
    while (fftSize < 2 * half + maxLag + 1) fftSize *= 2;  // no wrap-around into the lags read
    kiss_fftr_cfg forward = kiss_fftr_alloc(fftSize, 0, nullptr, nullptr);
    kiss_fftr_cfg inverse = kiss_fftr_alloc(fftSize, 1, nullptr, nullptr);
    std::vector<float> fftIn(static_cast<size_t>(fftSize));
    std::vector<kiss_fft_cpx> spectrum(static_cast<size_t>(fftSize / 2 + 1));
    const int full = 2 * half;
    const std::vector<double> fullWindow = Hann(full);
    std::vector<double> edgeWindow;
    for (int k = 0; k < blocks; ++k) {
        const int a = std::max(0, centres[static_cast<size_t>(k)] - half);
        const int b = std::min(frames, centres[static_cast<size_t>(k)] + half);
        const int n = b - a;
        segment.assign(static_cast<size_t>(n), 0.0);
        double mean = 0;
        for (int i = 0; i < n; ++i) mean += envelope[static_cast<size_t>(a + i)];
        mean /= std::max(n, 1);
        // Windowed; every block but those at the ends is full length, so its window is made once.
        const std::vector<double>& window = n == full ? fullWindow : (edgeWindow = Hann(n));
        for (int i = 0; i < n; ++i)
            segment[static_cast<size_t>(i)] = (envelope[static_cast<size_t>(a + i)] - mean) * window[static_cast<size_t>(i)];
        // The autocorrelation through the power spectrum; unbiased: a long lag has fewer products.
        std::fill(fftIn.begin(), fftIn.end(), 0.0f);
        for (int i = 0; i < n; ++i) fftIn[static_cast<size_t>(i)] = static_cast<float>(segment[static_cast<size_t>(i)]);
        kiss_fftr(forward, fftIn.data(), spectrum.data());
        for (kiss_fft_cpx& c : spectrum) {
            c.r = c.r * c.r + c.i * c.i;
            c.i = 0;
        }
        kiss_fftri(inverse, spectrum.data(), fftIn.data());
        for (int lag = 0; lag <= maxLag; ++lag)
            ac[static_cast<size_t>(lag)] = n > lag ? fftIn[static_cast<size_t>(lag)] / (double(fftSize) * (n - lag)) : 0.0;
        std::copy(ac.begin(), ac.end(), acs.begin() + static_cast<std::ptrdiff_t>(k) * (maxLag + 1));
        float* obs = observation.data() + static_cast<size_t>(k) * states;
        double best = 0;
        for (int s = 0; s < states; ++s) {
            const int period = lo + s;
            double score = 0;
            for (int p = 1; p <= comb; ++p) {
                // Each multiple of the period listens over a window as wide as the multiple.
                double peak = -std::numeric_limits<double>::infinity();
                for (int d = -(p - 1); d <= p - 1; ++d) {
                    int lag = p * period + d;
                    if (lag <= maxLag) peak = std::max(peak, ac[static_cast<size_t>(lag)]);
                }
                if (std::isfinite(peak)) score += peak / p;
            }
            // A fast beat is played as its double (platforms need time): a period whose half
            // recurs as well is such a double, one whose half does not (a dotted feel) is not.
            if (period / 2 < halfBelow) score += st.halfWeight * ac[static_cast<size_t>(period / 2)];
            score = std::max(0.0, score) * prior[static_cast<size_t>(s)];
            obs[s] = static_cast<float>(score);
            best = std::max(best, score);
        }
        for (int s = 0; s < states; ++s) obs[s] = best > 0 ? static_cast<float>(obs[s] / best) : 0.0f;
    }

    kiss_fftr_free(forward);
    kiss_fftr_free(inverse);

    // Viterbi over the blocks: observation scores summed, octaves of change charged.
    std::vector<double> cost(static_cast<size_t>(states) * states);
    for (int i = 0; i < states; ++i)
        for (int j = 0; j < states; ++j)
            cost[static_cast<size_t>(i) * states + j] = st.changeCost * std::fabs(std::log2(double(lo + i) / (lo + j)));
    std::vector<double> score(observation.begin(), observation.begin() + states), next(static_cast<size_t>(states));
    std::vector<int> back(static_cast<size_t>(blocks) * states, 0);
    for (int k = 1; k < blocks; ++k) {
        const float* obs = observation.data() + static_cast<size_t>(k) * states;
        for (int j = 0; j < states; ++j) {
            double best = -std::numeric_limits<double>::infinity();
            int from = j;
            for (int i = 0; i < states; ++i) {
                double v = score[static_cast<size_t>(i)] - cost[static_cast<size_t>(i) * states + j];
                if (v > best) {
                    best = v;
                    from = i;
                }
            }
            next[static_cast<size_t>(j)] = best + obs[j];
            back[static_cast<size_t>(k) * states + j] = from;
        }
        std::swap(score, next);
    }
    std::vector<int> path(static_cast<size_t>(blocks));
    path.back() = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
    for (int k = blocks - 1; k > 0; --k)
        path[static_cast<size_t>(k - 1)] = back[static_cast<size_t>(k) * states + path[static_cast<size_t>(k)]];

    // The path's periods to a fraction of a frame: the comb of the block's autocorrelation read
    // between its lags, whose far multiples fix the period finely. A whole frame of error in a
    // 0.7 s period would move the beats 10 ms a beat wherever the onsets are weak.
    std::vector<float> fine(static_cast<size_t>(blocks));
    for (int k = 0; k < blocks; ++k) {
        const float* a = acs.data() + static_cast<size_t>(k) * (maxLag + 1);
        auto at = [&](double lag) {
            int i = static_cast<int>(lag);
            if (i + 1 > maxLag) return static_cast<double>(a[maxLag]);
            double f = lag - i;
            return a[i] * (1 - f) + a[i + 1] * f;
        };
        const double centre = lo + path[static_cast<size_t>(k)];
        double bestPeriod = centre, bestScore = -std::numeric_limits<double>::infinity();
        for (double tau = centre - 1.0; tau <= centre + 1.0 + 1e-9; tau += 0.05) {
            double sc = 0;
            for (int p = 1; p <= comb; ++p) sc += at(p * tau);
            if (sc > bestScore) {
                bestScore = sc;
                bestPeriod = tau;
            }
        }
        fine[static_cast<size_t>(k)] = static_cast<float>(bestPeriod);
    }
    // A running median of five blocks takes out single-block jitter.
    std::vector<float> steady(fine);
    for (int k = 0; k < blocks; ++k) {
        float w[5];
        int m = 0;
        for (int j = std::max(0, k - 2); j <= std::min(blocks - 1, k + 2); ++j) w[m++] = fine[static_cast<size_t>(j)];
        std::nth_element(w, w + m / 2, w + m);
        steady[static_cast<size_t>(k)] = w[m / 2];
    }

    std::vector<float> periods(static_cast<size_t>(frames));
    for (int t = 0; t < frames; ++t) {
        int k = std::min(blocks - 1, (t + step / 2) / step);
        periods[static_cast<size_t>(t)] = steady[static_cast<size_t>(k)];
    }
    return periods;
}

}  // namespace dravo
