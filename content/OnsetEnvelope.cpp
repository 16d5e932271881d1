#include "content/OnsetEnvelope.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace dravo {
namespace {

// Onsets need no more than the lowest 2.7 kHz (the flux of hats and cymbals shows there too): at
// 5.5 kHz a 46 ms spectrum is 256 points, and one every 11.6 ms is under half the work of 512
// points every 10 ms at 11 kHz, for the same accuracy on the development set.
constexpr double kTargetRate = 5512.5;
constexpr int kBands = 40;
constexpr double kWindowSeconds = 0.046;
constexpr double kHopSeconds = 0.0116;
constexpr double kLowestHz = 30.0;
constexpr float kCompression = 100.0f;  // log(1 + k * magnitude)

double HzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double MelToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

}  // namespace

struct OnsetEnvelope::Fft {
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> in;
    std::vector<kiss_fft_cpx> out;
    std::vector<float> magnitude;
    ~Fft() {
        if (cfg) kiss_fftr_free(cfg);
    }
};

OnsetEnvelope::OnsetEnvelope(int sampleRate, int channels) : m_Channels(std::max(channels, 0)) {
    if (sampleRate <= 0 || m_Channels <= 0) return;
    m_Decimation = std::max(1, static_cast<int>(std::lround(sampleRate / kTargetRate)));
    m_Rate = static_cast<double>(sampleRate) / m_Decimation;
    // About 46 ms of sound per spectrum (the power of two nearest: a 96 kHz file decimates to
    // 5.6 kHz, where 256 points are 45 ms, and should not get a spectrum twice as long), a
    // spectrum about every 12 ms.
    m_Size = 256;
    while (m_Size * M_SQRT2 < m_Rate * kWindowSeconds) m_Size *= 2;
    m_Hop = std::max(1, static_cast<int>(std::lround(m_Rate * kHopSeconds)));

    m_Fft = std::make_unique<Fft>();
    m_Fft->cfg = kiss_fftr_alloc(m_Size, 0, nullptr, nullptr);
    m_Fft->in.resize(static_cast<size_t>(m_Size));
    m_Fft->out.resize(static_cast<size_t>(m_Size / 2 + 1));
    m_Fft->magnitude.resize(static_cast<size_t>(m_Size / 2 + 1));
    m_Window.resize(static_cast<size_t>(m_Size));
    double sum = 0;
    for (int i = 0; i < m_Size; ++i) {
        m_Window[static_cast<size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * M_PI * i / m_Size));
        sum += m_Window[static_cast<size_t>(i)];
    }
    // A full-scale sine reads about 1 in its bin.
    double sumSquares = 0;
    for (float& w : m_Window) {
        w = static_cast<float>(w * 2.0 / sum);
        sumSquares += double(w) * w;
    }
    // Spectrum power to the mean square of the unwindowed frame.
    m_PowerToMeanSquare = 1.0 / (double(m_Size) * sumSquares);

    // Triangular mel bands, each at least one bin wide.
    const int bins = m_Size / 2 + 1;
    const double binHz = m_Rate / m_Size;
    const double lo = HzToMel(kLowestHz), hi = HzToMel(m_Rate / 2.0);
    for (int b = 0; b < kBands; ++b) {
        double left = MelToHz(lo + (hi - lo) * b / (kBands + 1));
        double centre = MelToHz(lo + (hi - lo) * (b + 1) / (kBands + 1));
        double right = MelToHz(lo + (hi - lo) * (b + 2) / (kBands + 1));
        int first = std::clamp(static_cast<int>(std::floor(left / binHz)), 0, bins - 1);
        int last = std::clamp(static_cast<int>(std::ceil(right / binHz)), first, bins - 1);
        std::vector<float> weights;
        for (int k = first; k <= last; ++k) {
            double f = k * binHz;
            double w = f <= centre ? (f - left) / std::max(centre - left, 1e-9) : (right - f) / std::max(right - centre, 1e-9);
            weights.push_back(static_cast<float>(std::clamp(w, 0.0, 1.0)));
        }
        if (std::all_of(weights.begin(), weights.end(), [](float w) { return w <= 0.0f; })) {
            int nearest = std::clamp(static_cast<int>(std::lround(centre / binHz)), first, last);
            weights[static_cast<size_t>(nearest - first)] = 1.0f;
        }
        m_BandFirst.push_back(first);
        m_BandWeights.push_back(std::move(weights));
    }
    m_Previous.assign(kBands, 0.0f);
    m_Current.assign(kBands, 0.0f);
    try {
        m_Worker = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller analyses as it feeds, slower but the same.
    }
}

OnsetEnvelope::~OnsetEnvelope() {
    if (!m_Worker.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
}

double OnsetEnvelope::FrameRate() const { return m_Hop > 0 && m_Rate > 0 ? m_Rate / m_Hop : 0.0; }

double OnsetEnvelope::FrameTime(double i) const {
    if (m_Rate <= 0) return 0.0;
    // The flux of frame i compares it with frame i - 1; an onset shows most when it has just
    // entered the newer window, three quarters of the way through it.
    return (i * m_Hop + 0.75 * m_Size) / m_Rate;
}

void OnsetEnvelope::Feed(const int16_t* samples, int64_t frames) {
    if (!m_Fft || !samples || frames <= 0) return;
    // The mono mix summed in integers, one decimated sample per m_Decimation frames.
    const float scale = static_cast<float>(1.0 / (32768.0 * m_Channels * m_Decimation));
    const size_t start = m_Mixed.size();
    m_Mixed.resize(start + static_cast<size_t>((m_AccumulatedCount + frames) / m_Decimation));
    float* out = m_Mixed.data() + start;
    const int channels = m_Channels, decimation = m_Decimation;
    int64_t f = 0;
    auto frameSum = [&](const int16_t* s) {
        int32_t sum = 0;
        for (int c = 0; c < channels; ++c) sum += s[c];
        return sum;
    };
    // Finish the group a previous block began.
    while (m_AccumulatedCount > 0 && f < frames) {
        m_Accumulated += frameSum(samples + f * channels);
        ++f;
        if (++m_AccumulatedCount == decimation) {
            *out++ = static_cast<float>(m_Accumulated) * scale;
            m_Accumulated = 0;
            m_AccumulatedCount = 0;
        }
    }
    const int group = decimation * channels;
    for (; f + decimation <= frames; f += decimation) {
        const int16_t* s = samples + f * channels;
        int32_t sum = 0;
        for (int i = 0; i < group; ++i) sum += s[i];
        *out++ = static_cast<float>(sum) * scale;
    }
    for (; f < frames; ++f) {
        m_Accumulated += frameSum(samples + f * channels);
        ++m_AccumulatedCount;
    }
    if (!m_Worker.joinable()) {
        Analyse(m_Mixed);
        m_Mixed.clear();
        return;
    }
    // Handed over in blocks of about half a second, so tiny feeds do not each wake the worker.
    if (m_Mixed.size() >= static_cast<size_t>(m_Rate / 2)) HandOver();
}

void OnsetEnvelope::HandOver() const {
    if (m_Mixed.empty()) return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A decoder faster than the analysis waits here rather than queueing the whole song.
    m_Changed.wait(lock, [this] { return m_Queue.size() < 8; });
    m_Queue.push_back(std::move(m_Mixed));
    m_Mixed.clear();
    if (!m_Spare.empty()) {
        m_Mixed = std::move(m_Spare.back());
        m_Spare.pop_back();
        m_Mixed.clear();
    }
    lock.unlock();
    m_Changed.notify_all();
}

void OnsetEnvelope::Work() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
        if (m_Queue.empty()) return;  // stopping with nothing left
        std::vector<float> mono = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Busy = true;
        lock.unlock();
        m_Changed.notify_all();
        Analyse(mono);
        lock.lock();
        m_Spare.push_back(std::move(mono));  // the caller mixes into it again
        m_Busy = false;
        m_Changed.notify_all();
    }
}

void OnsetEnvelope::Finish() const {
    if (!m_Worker.joinable()) return;
    HandOver();
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
}

const std::vector<float>& OnsetEnvelope::Strength() const {
    Finish();
    return m_Strength;
}

const std::vector<float>& OnsetEnvelope::Level() const {
    Finish();
    return m_Level;
}

void OnsetEnvelope::Analyse(const std::vector<float>& mono) {
    m_Pending.insert(m_Pending.end(), mono.begin(), mono.end());
    const size_t size = static_cast<size_t>(m_Size);
    while (m_Pending.size() - m_Position >= size) {
        AnalyseFrame(m_Pending.data() + m_Position);
        m_Position += static_cast<size_t>(m_Hop);
    }
    if (m_Position >= 8192) {
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_Position));
        m_Position = 0;
    }
}

void OnsetEnvelope::AnalyseFrame(const float* x) {
    Fft& fft = *m_Fft;
    const float* w = m_Window.data();
    float* in = fft.in.data();
    for (int i = 0; i < m_Size; ++i) in[i] = x[i] * w[i];
    kiss_fftr(fft.cfg, in, fft.out.data());
    // The frame's level from its windowed spectrum (Parseval), so the samples are read once.
    float power = 0;
    const size_t bins = fft.out.size();
    for (size_t k = 0; k < bins; ++k) {
        const float p = fft.out[k].r * fft.out[k].r + fft.out[k].i * fft.out[k].i;
        power += k == 0 || k + 1 == bins ? p : 2 * p;
        fft.magnitude[k] = std::sqrt(p);
    }
    float flux = 0;
    for (size_t b = 0; b < m_BandWeights.size(); ++b) {
        const std::vector<float>& bw = m_BandWeights[b];
        const float* mag = fft.magnitude.data() + m_BandFirst[b];
        float e = 0;
        for (size_t k = 0; k < bw.size(); ++k) e += bw[k] * mag[k];
        m_Current[b] = std::log1p(kCompression * e);
        if (m_HavePrevious) flux += std::max(0.0f, m_Current[b] - m_Previous[b]);
    }
    std::swap(m_Current, m_Previous);
    m_HavePrevious = true;
    m_Strength.push_back(flux);
    const double meanSquare = power * m_PowerToMeanSquare;
    m_Level.push_back(meanSquare > 1e-12 ? static_cast<float>(10.0 * std::log10(meanSquare)) : -120.0f);
}

}  // namespace dravo
